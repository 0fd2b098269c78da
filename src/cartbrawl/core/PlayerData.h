#pragma once
#include <string>

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl {

/// The player's persisted progress, kept in the preference store.
class PlayerData {
public:
    PlayerData() = delete;

    /// Preference key of the finished-match counter.
    static const std::string GAMES_PLAYED;

    /// Matches finished on this device; 0 before the first one.
    static int GamesPlayed();
    /// Stores the counter and saves the preferences at once, so a finished match counts
    /// even if the game is killed right after.
    static void SetGamesPlayed(int value);
    /// Raises the counter by one and saves, stopping at the largest int instead of wrapping
    /// round to a negative count; returns the new count.
    static int RaiseGamesPlayed();

    /// Registers the counter as static state outside readers may see and set.
    static void Register(platform::TypeRegistry& registry);
};

}  // namespace com::zarvo::cartbrawl
