#pragma once
// The frame, in order (`Engine::Frame(dt)`):
//  0. Systems' `BeginFrame` (outside services deliver their notifications).
//  1. A scene load asked for in the last frame happens: objects without keep-alive are
//     destroyed, the new scene is created and awakened, systems hear `OnSceneLoaded`;
//     after the engine's first scene the static creators run once.
//  2. Game time advances by dt, clamped to [0, 1/3] s; while the application is paused it
//     holds (dt reads 0, no physics step runs) and only `Time::unscaledDeltaTime` runs.
//  3. Physics steps at the fixed rate until caught up; each step: `FixedUpdate`, the
//     systems' `PhysicsStep` (simulation, trigger and collision messages), then sequences
//     waiting for the physics step. During a step `Time` reads the step's time.
//  4. Input is sampled.
//  5. `Start` for newcomers, `Update`, delayed calls that are due, then sequences waiting
//     on frames, seconds or conditions.
//  6. Systems' `AfterUpdate`: animators advance and fire clip events; agents move.
//  7. `LateUpdate`, rendering, end-of-frame sequences, deferred destroys.
// Order within a phase is creation order. Everything is on one thread.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SequenceScheduler.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/SceneSource.h"
#include "platform/scene/World.h"

namespace platform {

class Engine {
public:
    explicit Engine(ProjectSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (one at a time per process).
    static Engine& Current();
    static bool Exists();

    void Frame(float dt);

    World& GetWorld() { return m_world; }
    SequenceScheduler& Sequences() { return m_sequences; }
    const ProjectSettings& Settings() const { return m_settings; }
    void SetSettings(ProjectSettings settings);

    /// Systems are driven in the order they were added.
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    template <class S>
    S* FindSystem() const {
        for (const auto& s : m_systems)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }

    // Scenes.
    void SetSceneSource(std::unique_ptr<SceneSource> source);
    SceneSource* GetSceneSource() const { return m_sceneSource.get(); }
    void RequestSceneLoad(int buildIndex);
    /// Runs a pending scene load now (also done at the start of each frame).
    void ProcessSceneLoad();
    const std::string& ActiveSceneName() const { return m_activeSceneName; }
    int ActiveSceneIndex() const { return m_activeSceneIndex; }

    /// The application went to the background (true) or came back (false). Components hear
    /// `OnApplicationPause` at each call; while paused, frames keep running (the
    /// interface, sequences waiting on frames) but game time holds.
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return m_applicationPaused; }

    int FrameCount() const { return m_frame; }
    double GameTime() const { return m_time; }

private:
    ProjectSettings m_settings;
    SequenceScheduler m_sequences;
    World m_world;
    std::vector<std::unique_ptr<EngineSystem>> m_systems;
    std::unique_ptr<SceneSource> m_sceneSource;
    int m_pendingScene = -1;
    int m_activeSceneIndex = -1;
    std::string m_activeSceneName;
    bool m_creatorsRan = false;
    bool m_applicationPaused = false;
    double m_time = 0.0;
    double m_fixedTime = 0.0;
    int m_frame = 0;
    std::uint64_t m_step = 0;
};

}  // namespace platform
