#pragma once
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/core/Ref.h"

namespace platform {
class Button;
class Engine;
class NavMeshAgent;
class SceneObject;
class ScriptedPointer;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class CharacterPlayer;
}
namespace com::zarvo::cartbrawl::ui {
class ResultScreen;
}

namespace app {

/// Plays the game as a person does, through the pointer: on the menu it buys the cheapest
/// upgrade it can afford and taps the start control, picks a boost when asked, then drags
/// towards products, home with a stack, or into a carrying rival to steal it. At the end it
/// declines the continue offer (or takes it when told to and a video is on offer), waits
/// for the result screen, and taps "PLAY AGAIN", which leads to the next level. It decides
/// after each frame's movement; the pointer calls are sampled at the start of the next
/// frame, as a finger's.
class AutoplayBot : public platform::EngineSystem {
public:
    /// What one match came to, as its result screen took it.
    struct Result {
        std::string scene;
        int level = -1;  // build index
        std::uint64_t seed = 0;
        std::map<std::string, int> scores;  // by team name
        std::string playerTeam;
        std::optional<std::string> winner;  // none when no team scored
        bool win = false;
        float paid = 0.0f;
        float wallet = 0.0f;
        int gamesPlayed = 0;  // after the match
        /// Game time from the scene's load to the end of the match.
        double simSeconds = 0.0;
        /// The one-line report; `wallSeconds` is the only part that differs between runs.
        std::string Json(double wallSeconds) const;
    };

    /// Installs the bot on `engine`, driving `pointer` (the input system's scripted one).
    static AutoplayBot& Install(platform::Engine& engine, platform::ScriptedPointer& pointer, std::uint64_t seed);

    AutoplayBot(platform::Engine& engine, platform::ScriptedPointer& pointer, std::uint64_t seed);
    ~AutoplayBot() override;

    /// Takes the continue offer when a video is on offer (declined otherwise).
    void SetAcceptContinue(bool accept) { m_acceptContinue = accept; }

    /// The match of the current scene has been counted; `LastResult()` holds it.
    bool Finished() const { return m_finished; }
    const Result& LastResult() const { return m_result; }
    /// Matches counted since the bot was installed.
    int MatchesPlayed() const { return m_matches; }
    /// Forgets the finished match, ready for the next scene load.
    void Reset();

    /// Without a window: plays from the scene already requested at a fixed 1/60 s a frame,
    /// through the menus, end screens and level changes, until `matches` matches were
    /// counted, printing one line per match. A match that has not been counted after
    /// `maxFrames` frames (default: 20 minutes of play) is reported and fails the run.
    int PlayHeadless(int matches, std::optional<int> maxFrames);

    void OnSceneLoaded() override;
    void AfterUpdate(float dt) override;

private:
    void Hook();
    void Ended();
    /// The result screen counted the match: records and prints its line.
    void Counted(const com::zarvo::cartbrawl::ui::ResultScreen& screen);
    /// The level ended on no result screen at all.
    void CountedWithoutScreen();
    void Record(const std::map<std::string, int>& scores, bool win, float paid);
    /// Before the start: buys one upgrade, picks a boost, taps start.
    void BeforeStart(float dt);
    /// After the end: answers the offer, then leaves through "PLAY AGAIN".
    void AfterEnd(float dt);
    bool BuyCheapestUpgrade();
    /// Taps the first active button whose click calls `method`; true when one was found.
    bool TapButtonCalling(const std::string& method);
    void TapButton(const platform::Button& button);
    void Tap(const glm::vec2& screen);
    void Steer(const glm::vec3& target);
    void Idle();
    std::optional<glm::vec3> ChooseTarget(com::zarvo::cartbrawl::character::CharacterPlayer& player);
    com::zarvo::cartbrawl::character::CharacterPlayer* Player() const;
    /// Which way to run from `from` to reach `target` round the obstacles.
    glm::vec3 PathDirection(const glm::vec3& from, const glm::vec3& target);

    platform::Engine& m_engine;
    platform::ScriptedPointer& m_pointer;
    std::uint64_t m_seed;
    std::uint64_t m_rng;

    bool m_acceptContinue = false;
    bool m_hooked = false;
    bool m_started = false;   // OnGameStart was raised
    bool m_ended = false;     // OnGameEnd was raised and no extra time followed
    bool m_finished = false;  // the result screen counted the match
    bool m_shopped = false;   // the menu's one purchase was tried
    float m_waitTimer = 0.0f; // a person's pause before the next tap
    float m_noScreenTime = 0.0f;  // seconds since the end with no end screen showing
    int m_matches = 0;
    int m_tapRelease = -1;     // frames until a tap's release
    bool m_dragging = false;
    glm::vec2 m_anchor{0.0f};
    float m_retapTimer = 0.0f;

    // A ghost agent on the walkable mesh shows the way round shelves and counters.
    platform::Ref<platform::SceneObject> m_guide;
    glm::vec3 m_guideTarget{0.0f};
    bool m_guideHasTarget = false;

    std::optional<glm::vec3> m_target;
    float m_rethinkTimer = 0.0f;

    // Unsticking: a character that barely moves for a while tries a sideways dash.
    glm::vec3 m_progressOrigin{0.0f};
    float m_progressTime = 0.0f;
    float m_dodgeTime = 0.0f;
    glm::vec3 m_dodge{0.0f};

    Result m_result;
    // Each counted match prints its line on stdout; nothing of the bot's is drawn.
    double m_sceneStart = 0.0;
    double m_endTime = 0.0;
    std::chrono::steady_clock::time_point m_since;
};

}  // namespace app
