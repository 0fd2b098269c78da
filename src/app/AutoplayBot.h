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
class Engine;
class NavMeshAgent;
class SceneObject;
class ScriptedPointer;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class CharacterPlayer;
}

namespace app {

/// Plays the player's character through the pointer a person uses: it taps the start
/// control, picks a boost when asked, then drags towards products, home with a stack, or
/// into a carrying rival to steal it, until the match ends. It decides after each frame's
/// movement; the pointer calls are sampled at the start of the next frame, as a finger's.
class AutoplayBot : public platform::EngineSystem {
public:
    /// What one match came to.
    struct Result {
        std::string scene;
        std::uint64_t seed = 0;
        std::map<std::string, int> scores;  // by team name
        std::string playerTeam;
        std::optional<std::string> winner;  // none when no team scored
        /// Game time from the scene's load to the end of the match.
        double simSeconds = 0.0;
        /// The one-line report; `wallSeconds` is the only part that differs between runs.
        std::string Json(double wallSeconds) const;
    };

    /// Installs the bot on `engine`, driving `pointer` (the input system's scripted one).
    static AutoplayBot& Install(platform::Engine& engine, platform::ScriptedPointer& pointer, std::uint64_t seed);

    AutoplayBot(platform::Engine& engine, platform::ScriptedPointer& pointer, std::uint64_t seed);
    ~AutoplayBot() override;

    /// `OnGameEnd` was raised in the current scene; `LastResult()` holds the scores.
    bool Finished() const { return m_finished; }
    const Result& LastResult() const { return m_result; }
    /// Forgets the finished match, ready for the next scene load.
    void Reset();

    /// Without a window: plays `matches` matches of the scene with build index `scene` at a
    /// fixed 1/60 s a frame, printing one line per match. A match that has not ended after
    /// `maxFrames` frames (default: 20 minutes of play) is reported and fails the run.
    int PlayHeadless(int scene, int matches, std::optional<int> maxFrames);

    void OnSceneLoaded() override;
    void AfterUpdate(float dt) override;

private:
    void Hook();
    void Finish();
    void ShowResult(const std::string& line);
    /// Taps the first active button whose click calls `method`; true when one was found.
    bool TapButtonCalling(const std::string& method);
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

    bool m_hooked = false;
    bool m_started = false;   // OnGameStart was raised
    bool m_finished = false;  // OnGameEnd was raised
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
    platform::Ref<platform::SceneObject> m_banner;
    // A window run prints its line when the match ends; a headless run prints its own.
    bool m_printWhenDone = true;
    double m_sceneStart = 0.0;
    std::chrono::steady_clock::time_point m_since;
};

}  // namespace app
