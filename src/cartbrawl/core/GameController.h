#pragma once
#include <vector>

#include "platform/scene/AuthoredEvent.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}
namespace com::zarvo::cartbrawl::ui {
class CountdownUI;
class BuffScreen;
}  // namespace com::zarvo::cartbrawl::ui
namespace com::zarvo::cartbrawl::product {
class ProductSpawner;
}

namespace com::zarvo::cartbrawl::core {

/// Owns the life of one match: the optional boost choice, the 3-second start countdown with
/// the intros, the timed match, pause and resume, the end, extra time, and leaving the level.
/// It announces each step through authored events; other parts hang their behaviour there.
class GameController : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The controller of the loaded scene: set when created, last one wins, never cleared.
    static GameController* Instance() { return s_Instance.Get(); }

    bool IsPaused() const { return m_IsPaused; }

    platform::AuthoredEvent<> OnPreStartGame;
    platform::AuthoredEvent<> OnStartCountdown;
    platform::AuthoredEvent<> OnGamePause;
    platform::AuthoredEvent<> OnGameResume;
    platform::AuthoredEvent<> OnGameStart;
    platform::AuthoredEvent<> OnGameEnd;
    platform::AuthoredEvent<> OnExtraStart;

    void TryToStartGame();
    void FinishBuffScreen();
    void StartInitialCountdown();
    void StartGame();
    void EndGame();
    void ForceEndGame();
    void PauseGame();
    void ResumeGame();
    void ExtraTime(int seconds);
    void LoadLevelSelect();
    void LoadBonusLevel();

    int GameTime() const { return m_GameTime; }

    void Awake() override;
    void Start() override;

private:
    static inline platform::Ref<GameController> s_Instance;

    int m_GameTime = 90;
    platform::Ref<ui::CountdownUI> m_StartCountdown;
    platform::Ref<ui::CountdownUI> m_GameCountdown;
    std::vector<platform::Ref<product::ProductSpawner>> m_ProductSpawners;
    platform::Ref<ui::BuffScreen> m_BuffScreen;
    bool m_IsPaused = false;
};

}  // namespace com::zarvo::cartbrawl::core
