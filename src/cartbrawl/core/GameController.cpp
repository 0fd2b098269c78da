/*
 * Runs a match as a chain of callbacks. TryToStartGame leads, directly or through the buff screen,
 * to FinishBuffScreen and the start countdown; that countdown calls StartGame, and the match
 * countdown started there calls EndGame. Characters, spawners and the match countdown are driven
 * by direct calls, while other parts learn of the steps through events.
 */
#include "cartbrawl/core/GameController.h"

#include "cartbrawl/services/AnalyticsHelper.h"
#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterIntro.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "cartbrawl/ui/BuffScreen.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::core {

void GameController::Register(platform::TypeRegistry& registry) {
    registry.Component<GameController>("GameController")
        .Field("m_GameTime", &GameController::m_GameTime)
        .Field("m_StartCountdown", &GameController::m_StartCountdown)
        .Field("m_GameCountdown", &GameController::m_GameCountdown)
        .Field("m_ProductSpawners", &GameController::m_ProductSpawners)
        .Field("m_BuffScreen", &GameController::m_BuffScreen)
        .Field("OnPreStartGame", &GameController::OnPreStartGame)
        .Field("OnStartCountdown", &GameController::OnStartCountdown)
        .Field("OnGamePause", &GameController::OnGamePause)
        .Field("OnGameResume", &GameController::OnGameResume)
        .Field("OnGameStart", &GameController::OnGameStart)
        .Field("OnGameEnd", &GameController::OnGameEnd)
        .Field("OnExtraStart", &GameController::OnExtraStart)
        .Method("TryToStartGame", &GameController::TryToStartGame)
        .Method("FinishBuffScreen", &GameController::FinishBuffScreen)
        .Method("StartInitialCountdown", &GameController::StartInitialCountdown)
        .Method("StartGame", &GameController::StartGame)
        .Method("EndGame", &GameController::EndGame)
        .Method("ForceEndGame", &GameController::ForceEndGame)
        .Method("PauseGame", &GameController::PauseGame)
        .Method("ResumeGame", &GameController::ResumeGame)
        .Method("ExtraTime", &GameController::ExtraTime)
        .Method("LoadLevelSelect", &GameController::LoadLevelSelect)
        .Method("LoadBonusLevel", &GameController::LoadBonusLevel)
        .Property("IsPaused", &GameController::IsPaused);
}

using character::Character;

void GameController::Awake() { s_Instance = this; }
void GameController::Start() { m_IsPaused = false; }

void GameController::TryToStartGame() {
    // The count rises when a match ends, so the first three matches (counts 0, 1 and 2) go
    // straight on, and the buff screen is first offered at count 3.
    if (PlayerData::GamesPlayed() < 3) {
        FinishBuffScreen();
        return;
    }
    if (ui::BuffScreen* screen = m_BuffScreen.Get()) {
        screen->Object().SetActive(true);
        screen->OnOptionSelected.Add(this, &GameController::FinishBuffScreen);
    }
}

void GameController::FinishBuffScreen() {
    // Removing the handler on the first choice keeps a later selection from running this step
    // again and starting a second countdown.
    if (ui::BuffScreen* screen = m_BuffScreen.Get()) screen->OnOptionSelected.Remove(this, &GameController::FinishBuffScreen);
    OnPreStartGame.Invoke();
    StartInitialCountdown();
}

void GameController::StartInitialCountdown() {
    OnStartCountdown.Invoke();
    // The start countdown always shows 3, 2, 1, whatever the match length.
    if (ui::CountdownUI* countdown = m_StartCountdown.Get()) countdown->StartCountdown(3, [this] { StartGame(); });
    // The loop runs over a copy, so a change to Character::All made during the calls cannot
    // invalidate the iteration. The other loops over characters do the same.
    const std::vector<Character*> characters = Character::All;
    for (Character* c : characters)
        if (auto* intro = c->GetComponent<character::CharacterIntro>()) intro->Do();
}

// Characters start before the match countdown and before OnGameStart, so a listener of that event
// finds them already started.
void GameController::StartGame() {
    const std::vector<Character*> characters = Character::All;
    for (Character* c : characters) c->StartGame();
    if (ui::CountdownUI* countdown = m_GameCountdown.Get()) countdown->StartCountdown(m_GameTime, [this] { EndGame(); });
    OnGameStart.Invoke();
    AnalyticsHelper::GameStart();
}

// Pausing comes first, so OnGameEnd listeners see IsPaused as true, with characters, countdown and
// spawners already told to pause. ForceEndGame takes this same path, so an early end leaves the
// match in the same state as one that ran out of time.
void GameController::EndGame() {
    PauseGame();
    OnGameEnd.Invoke();
}

void GameController::ForceEndGame() { EndGame(); }

void GameController::PauseGame() {
    // Set before the calls below, so code they reach already reads the match as paused. ResumeGame
    // clears it equally early.
    m_IsPaused = true;
    const std::vector<Character*> characters = Character::All;
    for (Character* c : characters) c->PauseGame();
    if (ui::CountdownUI* countdown = m_GameCountdown.Get()) countdown->PauseCountdown();
    for (auto& spawner : m_ProductSpawners)
        if (product::ProductSpawner* s = spawner.Get()) s->PauseSpawn();
}

// Mirrors PauseGame over the same groups in the same order. Whatever is added to one must be added
// to the other, or it stays paused after a resume.
void GameController::ResumeGame() {
    m_IsPaused = false;
    const std::vector<Character*> characters = Character::All;
    for (Character* c : characters) c->ResumeGame();
    if (ui::CountdownUI* countdown = m_GameCountdown.Get()) countdown->ResumeCountdown();
    for (auto& spawner : m_ProductSpawners)
        if (product::ProductSpawner* s = spawner.Get()) s->ResumeSpawn();
}

// Starts the match countdown afresh with the given seconds and the same EndGame callback, so extra
// time ends just like the normal match. The pause made by EndGame is not lifted here; that is the
// work of ResumeGame.
void GameController::ExtraTime(int seconds) {
    if (ui::CountdownUI* countdown = m_GameCountdown.Get()) countdown->StartCountdown(seconds, [this] { EndGame(); });
    OnExtraStart.Invoke();
    AnalyticsHelper::ExtraTime();
}

// This scene is chosen by number and the bonus level by name, so reordering scenes affects the
// first and renaming them the second.
void GameController::LoadLevelSelect() { platform::SceneManager::LoadScene(0); }
void GameController::LoadBonusLevel() { platform::SceneManager::LoadScene(std::string_view("Level Bonus")); }

}  // namespace com::zarvo::cartbrawl::core
