/*
 * Drives the game one frame at a time and owns the world, the sequences, the systems and the scene
 * source. Frame turns real time into game time, lets the physics clock catch up in fixed steps,
 * then runs the update, late update and render phases, publishing the clocks through the Time
 * statics as it goes. RequestSceneLoad only notes a scene change; ProcessSceneLoad carries it out,
 * and Frame calls that before game time advances.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {
namespace {
Engine* g_engine = nullptr;
constexpr float kMaxFrameDelta = 1.0f / 3.0f;
// Absorbs rounding in the summed times; without it a step due exactly now could slip to the next
// frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Engine::Engine(ProjectSettings settings) : m_settings(std::move(settings)) {
    assert(!g_engine && "only one engine may run at a time");
    g_engine = this;
    m_world.UseSettings(m_settings);
    Time::s_time = 0.0;
    Time::s_deltaTime = 0.0f;
    Time::s_fixedDeltaTime = m_settings.fixedTimeStep;
    Time::s_frameCount = 0;
    Log::SetDevelopmentBuild(m_settings.developmentBuild);
}

// g_engine is reset last, so Engine::Current() still answers code that runs while the world,
// sequences and systems are torn down.
Engine::~Engine() {
    m_world.Clear();
    m_sequences.Clear();
    m_systems.clear();
    if (g_engine == this) g_engine = nullptr;
}

Engine& Engine::Current() {
    assert(g_engine && "no engine is running");
    return *g_engine;
}
bool Engine::Exists() { return g_engine != nullptr; }

void Engine::SetSettings(ProjectSettings settings) {
    m_settings = std::move(settings);
    Time::s_fixedDeltaTime = m_settings.fixedTimeStep;
    Log::SetDevelopmentBuild(m_settings.developmentBuild);
}

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    m_systems.push_back(std::move(system));
    return *m_systems.back();
}

void Engine::SetSceneSource(std::unique_ptr<SceneSource> source) { m_sceneSource = std::move(source); }

void Engine::RequestSceneLoad(int buildIndex) {
    if (!m_sceneSource || buildIndex < 0 || buildIndex >= m_sceneSource->LoadableCount()) {
        Log::Error(fmt::format("scene with build index {} is not in the build", buildIndex));
        return;
    }
    // There is one slot: a later request made before the load runs replaces this one.
    m_pendingScene = buildIndex;
}

void Engine::ProcessSceneLoad() {
    if (m_pendingScene < 0) return;
    const int index = m_pendingScene;
    // Cleared before the load, so a scene that throws is not retried every frame and a request
    // made while loading survives for the next call.
    m_pendingScene = -1;
    // Parse and check first: bad data throws here and the running scene stays as it was.
    std::unique_ptr<PreparedScene> prepared = m_sceneSource->Prepare(index);
    m_world.UnloadScene();
    // Set before Instantiate, so code the new objects run already reads the new scene's index and
    // name.
    m_activeSceneIndex = index;
    m_activeSceneName = m_sceneSource->NameAt(index);
    prepared->Instantiate(m_world);
    // A system that cannot set the scene up (no walkable mesh) stops the load like bad data.
    try {
        for (auto& s : m_systems) s->OnSceneLoaded();
    } catch (const DataError& e) {
        throw DataError(fmt::format("scene \"{}\": {}", m_activeSceneName, e.what()));
    }
    if (!m_creatorsRan) {
        m_creatorsRan = true;
        SceneManager::RunStaticCreators();
    }
}

void Engine::Frame(float dt) {
    ++m_frame;
    Time::s_frameCount = m_frame;
    m_sequences.BeginFrame(static_cast<std::uint64_t>(m_frame));

    dt = std::clamp(dt, 0.0f, kMaxFrameDelta);
    Time::s_unscaledDeltaTime = dt;
    for (auto& s : m_systems) s->BeginFrame(dt);

    ProcessSceneLoad();

    if (m_applicationPaused) dt = 0.0f;
    m_time += dt;
    m_world.SetGameTime(m_time);
    Time::s_time = m_time;
    Time::s_deltaTime = dt;

    // Components created since the last frame start before their first physics step.
    m_world.RunStarts();
    const double step = m_settings.fixedTimeStep;
    // With a step of 0.02 and 0.05 s frames from zero, the first frame runs steps at 0.02 and
    // 0.04, the second at 0.06, 0.08 and 0.10. The step must be above zero or the loop would not
    // end.
    while (m_fixedTime + step <= m_time + kTimeEpsilon) {
        m_fixedTime += step;
        Time::s_time = m_fixedTime;
        Time::s_deltaTime = static_cast<float>(step);
        m_world.RunFixedUpdate();
        for (auto& s : m_systems) s->PhysicsStep(static_cast<float>(step));
        m_sequences.ResumePhysicsStep(++m_step);
    }
    Time::s_time = m_time;
    Time::s_deltaTime = dt;

    for (auto& s : m_systems) s->SampleInput();

    m_sequences.BeginUpdatePhase(static_cast<std::uint64_t>(m_frame));
    // Runs again for components created during the physics steps.
    m_world.RunStarts();
    m_world.RunUpdate();
    m_world.RunDelayedCalls();
    m_sequences.ResumeUpdatePhase(static_cast<std::uint64_t>(m_frame), m_time);

    for (auto& s : m_systems) s->AfterUpdate(dt);

    m_world.RunLateUpdate();
    for (auto& s : m_systems) s->Render();
    m_sequences.ResumeEndOfFrame(static_cast<std::uint64_t>(m_frame));
    m_world.FlushDestroyed();
}

void Engine::SetApplicationPaused(bool paused) {
    // A line in the log, so a test (or a person reading it) sees the phone-style suspension.
    if (paused != m_applicationPaused) Log::Info(paused ? "application paused" : "application resumed");
    m_applicationPaused = paused;
    m_world.SendApplicationPause(paused);
}

}  // namespace platform
