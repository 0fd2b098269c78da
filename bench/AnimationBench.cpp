// Cost of advancing animators and of drawing sprites for the renderer's atlas.
#include <benchmark/benchmark.h>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/scene/World.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

void MakeController(platform::AnimatorController& c) {
    platform::AnimatorParameter speed;
    speed.name = "Speed";
    c.m_Parameters = {speed};
    platform::AnimatorState idle, run;
    idle.name = "Idle";
    run.name = "Run";
    run.length = 0.6f;
    run.events = {{0.1f, "Step", platform::AnimationEvent::Argument::None, 0, 0, {}}};
    c.m_States = {idle, run};
    platform::AnimatorTransition go, stop;
    go.from = "Idle";
    go.to = "Run";
    go.conditions = {{"Speed", platform::AnimatorConditionMode::Greater, 0.1f, -1}};
    stop.from = "Run";
    stop.to = "Idle";
    stop.conditions = {{"Speed", platform::AnimatorConditionMode::Less, 0.1f, -1}};
    c.m_Transitions = {go, stop};
    c.Resolve();
}

// 200 animators (a crowded level has about twenty characters and a few dozen widgets),
// a parameter written and every animator advanced each frame.
void BM_AdvanceAnimators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine;
    engine.AddSystem(std::make_unique<platform::AnimationSystem>(engine.GetWorld()));
    platform::AnimatorController controller;
    MakeController(controller);
    std::vector<platform::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto& a = engine.GetWorld().CreateObject("o").AddComponent<platform::Animator>();
        a.SetController(&controller);
        animators.push_back(&a);
    }
    const int speedId = platform::Animator::StringToHash("Speed");
    platform::LogCapture quiet;  // the "Step" events have no receiver
    int frame = 0;
    for (auto _ : state) {
        const float speed = (++frame / 30) % 2 ? 3.0f : 0.0f;
        for (auto* a : animators) a->SetFloat(speedId, speed);
        engine.Frame(kDt);
    }
    state.counters["per_animator"] = benchmark::Counter(static_cast<double>(count),
                                                        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AdvanceAnimators)->Arg(200)->Unit(benchmark::kMicrosecond);

// One face at the size an emoji bubble texture would use.
void BM_RasterizeFace(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(platform::SpriteLibrary::Rasterize("face_laughing", size, size));
}
BENCHMARK(BM_RasterizeFace)->Arg(128)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
