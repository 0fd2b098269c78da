/*
 * Keeps the finished-match count in the preference store under one key and holds no copy of its
 * own, so each read asks the store. A missing key reads as 0.
 */
#include "cartbrawl/core/PlayerData.h"

#include "platform/data/TypeRegistry.h"
#include "platform/services/PreferenceStore.h"

namespace com::zarvo::cartbrawl {

const std::string PlayerData::GAMES_PLAYED = "GAMES_PLAYED";

int PlayerData::GamesPlayed() { return platform::PreferenceStore::Instance().GetInt(GAMES_PLAYED, 0); }

void PlayerData::SetGamesPlayed(int value) {
    platform::PreferenceStore& store = platform::PreferenceStore::Instance();
    store.SetInt(GAMES_PLAYED, value);
    store.Save();
}

void PlayerData::Register(platform::TypeRegistry& registry) {
    registry.Static<PlayerData>("PlayerData").Property("GamesPlayed", &PlayerData::GamesPlayed, &PlayerData::SetGamesPlayed);
}

}  // namespace com::zarvo::cartbrawl

namespace com::zarvo::cartbrawl {

// Raises the count through the store's AddInt instead of a separate read and write, then saves as
// SetGamesPlayed does.
int PlayerData::RaiseGamesPlayed() {
    platform::PreferenceStore& store = platform::PreferenceStore::Instance();
    const int count = store.AddInt(GAMES_PLAYED, 1);
    store.Save();
    return count;
}

}  // namespace com::zarvo::cartbrawl
