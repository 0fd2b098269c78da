/*
 * Runs the game one frame at a time: Frame advances the clock, steps physics at a fixed rate, then
 * drives updates, delayed calls, sequences and rendering in a set order. Scene loads and Invoke
 * calls are queued and carried out at their own point of a frame, not inside the caller. The
 * static SceneManager functions reach the running engine through a file-level pointer. The shared
 * Time values hold the step's time during physics and the frame's time in the phases after it.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace platform {
namespace {
Engine* g_engine = nullptr;
constexpr float kMaxFrameDelta = 1.0f / 3.0f;
// Slack for rounding in the summed times, so a step or call due exactly now isn't put off by a
// frame.
constexpr double kTimeEpsilon = 1e-6;

struct StaticCreator {
    std::string name;
    std::function<void()> creator;
};
// A function-local static exists from its first use, so static initialisers in other files can
// register creators. The list outlives an engine, and the next engine runs what is still in it.
std::vector<StaticCreator>& StaticCreators() {
    static std::vector<StaticCreator> creators;
    return creators;
}
}  // namespace

Engine::Engine(ProjectSettings settings) : m_settings(std::move(settings)) {
    assert(!g_engine && "only one engine may run at a time");
    g_engine = this;
    Time::s_time = 0.0;
    Time::s_deltaTime = 0.0f;
    Time::s_fixedDeltaTime = m_settings.fixedTimeStep;
    Time::s_frameCount = 0;
    Log::SetDevelopmentBuild(m_settings.developmentBuild);
}

// The world is cleared while g_engine is still set, so code run by that teardown can call
// Engine::Current. The systems go after the world and the sequences.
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

// Only notes the index; ProcessSceneLoad acts on it near the start of the next Frame. A later
// valid request before then replaces it, and a refused one leaves it alone.
void Engine::RequestSceneLoad(int buildIndex) {
    if (!m_sceneSource || buildIndex < 0 || buildIndex >= m_sceneSource->LoadableCount()) {
        Log::Error(fmt::format("scene with build index {} is not in the build", buildIndex));
        return;
    }
    m_pendingScene = buildIndex;
}

void Engine::ProcessSceneLoad() {
    if (m_pendingScene < 0) return;
    const int index = m_pendingScene;
    // Reset before Prepare, so a load that throws isn't tried again every frame, and a request
    // made while the new scene is set up waits for the next frame.
    m_pendingScene = -1;
    // Parse and check first: bad data throws here and the running scene stays as it was.
    std::unique_ptr<PreparedScene> prepared = m_sceneSource->Prepare(index);
    m_world.UnloadScene();
    m_activeSceneIndex = index;
    m_activeSceneName = m_sceneSource->NameAt(index);
    prepared->Instantiate(m_world);
    for (auto& s : m_systems) s->OnSceneLoaded();
    if (!m_creatorsRan) {
        m_creatorsRan = true;
        const auto creators = StaticCreators();
        for (const auto& c : creators) c.creator();
    }
}

void Engine::Frame(float dt) {
    ++m_frame;
    Time::s_frameCount = m_frame;
    m_sequences.BeginFrame(static_cast<std::uint64_t>(m_frame));

    ProcessSceneLoad();

    // Caps a long stall so physics can't pile up: with a 0.02 step, at most 17 steps run in one
    // frame. A negative dt counts as 0.
    dt = std::clamp(dt, 0.0f, kMaxFrameDelta);
    m_time += dt;
    Time::s_time = m_time;
    Time::s_deltaTime = dt;

    // Components created since the last frame start before their first physics step.
    m_world.RunStarts();
    const double step = m_settings.fixedTimeStep;
    // Time short of a full step carries over. With a 0.02 step and both clocks at 0, a dt of 0.05
    // runs steps at 0.02 and 0.04 and leaves 0.01 for the next frame.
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
    m_world.RunStarts();
    m_world.RunUpdate();
    RunDelayedCalls();
    m_sequences.ResumeUpdatePhase(static_cast<std::uint64_t>(m_frame), m_time);

    for (auto& s : m_systems) s->AfterUpdate(dt);

    m_world.RunLateUpdate();
    for (auto& s : m_systems) s->Render();
    m_sequences.ResumeEndOfFrame(static_cast<std::uint64_t>(m_frame));
    m_world.FlushDestroyed();
}

// The delay counts from m_time, which during physics steps is already the frame's end, not the
// step's time. Whether the method exists is checked here, its arity only when the call is due.
void Engine::Invoke(Component& target, std::string_view method, float seconds) {
    const TypeInfo* type = target.Type();
    if (!type || !type->FindMethod(method)) {
        Log::Error(fmt::format("Invoke: {} has no method \"{}\" callable by name",
                               type ? type->name : std::string("an unregistered component"), method));
        return;
    }
    m_delayed.push_back({Ref<Component>(&target), std::string(method), m_time + std::max(0.0f, seconds), m_delayedOrder++});
}

void Engine::CancelInvoke(const Component& target, std::string_view method) {
    auto matches = [&](const DelayedCall& d) { return d.target.Get() == &target && d.method == method; };
    std::erase_if(m_delayed, matches);
    // A call due this frame but not yet made is cancelled too.
    for (DelayedCall& d : m_dueNow)
        if (matches(d)) d.target = nullptr;
}

bool Engine::IsInvoking(const Component& target, std::string_view method) const {
    auto matches = [&](const DelayedCall& d) { return d.target.Get() == &target && d.method == method; };
    // Counting from m_dueNext leaves out the call being run, so a method asking about itself sees
    // only its later calls.
    return std::any_of(m_delayed.begin(), m_delayed.end(), matches) ||
           std::any_of(m_dueNow.begin() + static_cast<std::ptrdiff_t>(m_dueNext), m_dueNow.end(), matches);
}

void Engine::RunDelayedCalls() {
    if (m_delayed.empty()) return;
    std::vector<DelayedCall>& due = m_dueNow;
    due.clear();
    m_dueNext = 0;
    // Due calls leave m_delayed before the first one runs, so a method that invokes itself with 0
    // seconds is queued for the next frame and can't loop here.
    std::erase_if(m_delayed, [&](const DelayedCall& d) {
        if (!d.target) return true;
        if (d.due > m_time + kTimeEpsilon) return false;
        due.push_back(d);
        return true;
    });
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    // By index and copied out: a call may cancel the ones after it, or invoke new ones.
    while (m_dueNext < due.size()) {
        const DelayedCall d = due[m_dueNext++];
        Component* c = d.target.Get();
        if (!c || c->IsDestroyed()) continue;
        if (const MethodInfo* m = c->Type()->FindMethod(d.method)) {
            if (m->arity == 0)
                m->invoke(*c, nullptr);
            else
                Log::Error(fmt::format("Invoke: method \"{}\" needs an argument", d.method));
        }
    }
    due.clear();
    m_dueNext = 0;
}

void Engine::SetApplicationPaused(bool paused) { m_world.SendApplicationPause(paused); }

// --- SceneManager: the running engine's scenes ---------------------------------------
int SceneManager::SceneCount() {
    SceneSource* s = Engine::Current().GetSceneSource();
    return s ? s->Count() : 0;
}
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestSceneLoad(buildIndex); }
void SceneManager::LoadScene(std::string_view name) {
    SceneSource* s = Engine::Current().GetSceneSource();
    const int index = s ? s->IndexOf(name) : -1;
    if (index < 0) {
        Log::Error(fmt::format("scene \"{}\" is not in the build", name));
        return;
    }
    Engine::Current().RequestSceneLoad(index);
}
const std::string& SceneManager::ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
int SceneManager::ActiveSceneIndex() { return Engine::Current().ActiveSceneIndex(); }
void SceneManager::AddStaticCreator(std::string name, std::function<void()> creator) {
    for (const auto& c : StaticCreators())
        if (c.name == name) return;  // registering twice keeps one
    StaticCreators().push_back({std::move(name), std::move(creator)});
}
void SceneManager::ClearStaticCreators() { StaticCreators().clear(); }

}  // namespace platform
