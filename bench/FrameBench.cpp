// Cost of the frame itself: dispatching empty hooks and resuming waiting sequences.
#include <benchmark/benchmark.h>

#include "platform/engine/Engine.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/World.h"

namespace {

// Both benchmarks fill a world, run one frame outside the measurement so that start-up work stays
// out of it, then time one Engine::Frame per iteration. The counters divide that time by the
// number of components or sequences. The sequence benchmark also counts its resumes, so a frame
// that skipped some work is reported as an error.
constexpr float kDt = 1.0f / 60.0f;

struct EmptyUpdate : platform::Behaviour {
    void Update() override {}
};

struct Looper : platform::Behaviour {
    platform::Sequence Loop(std::uint64_t* resumes) {
        for (;;) {
            // The wait comes before the increment, so one count stands for one resume from
            // NextFrame, not for the start of the sequence.
            co_await platform::NextFrame{};
            ++*resumes;
        }
    }
};

// 10,000 enabled components with an empty Update, one per object.
void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine;
    for (int i = 0; i < count; ++i) engine.GetWorld().CreateObject("o").AddComponent<EmptyUpdate>();
    engine.Frame(kDt);  // everything has started
    for (auto _ : state) engine.Frame(kDt);
    // The inverted rate is the time of one component in one frame: 10,000 components in a 200 us
    // frame give 20 ns.
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 10,000 sequences parked on NextFrame, all resumed every frame (100 owners, 100 each).
void BM_FrameResumingSequences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    platform::Engine engine;
    std::uint64_t resumes = 0;
    const int owners = 100;
    for (int o = 0; o < owners; ++o) {
        auto& looper = engine.GetWorld().CreateObject("o").AddComponent<Looper>();
        // The division drops a remainder, so count must be a multiple of 100 or the check after
        // the loop fails.
        for (int i = 0; i < count / owners; ++i) looper.StartSequence(looper.Loop(&resumes));
    }
    engine.Frame(kDt);
    const std::uint64_t before = resumes;
    for (auto _ : state) engine.Frame(kDt);
    if (resumes - before != static_cast<std::uint64_t>(state.iterations()) * static_cast<std::uint64_t>(count))
        state.SkipWithError("not every sequence resumed every frame");
    state.counters["per_sequence"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameResumingSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
