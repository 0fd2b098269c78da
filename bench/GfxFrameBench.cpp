// Frame time of Level 2, played by the autoplay bot, in a 540 x 960 window on whatever GL
// the machine has (Mesa llvmpipe here; run with LP_NUM_THREADS=1 and taskset -c N for the
// one-core figure). First the whole engine frame with its rendering, finished on the GPU:
// median and 99th percentile over 600 frames. Then 300 more frames with every render pass
// finished on its own, for the median time of each pass. The content's render settings pick
// the multisampling; CARTBRAWL_BENCH_MULTISAMPLING=N draws with N samples instead (0: none).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "cartbrawl/GameModule.h"
#include "platform/core/Log.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/gfx/GfxRenderer.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PreferenceStore.h"

namespace {

// One scene is played in a hidden window through a single engine. Sixty frames warm it up, then
// one loop times whole frames and presents, and a later loop collects the times of separate
// passes. Finishing each pass on its own changes how the work overlaps, so the two loops stay
// apart and the pass times need not add up to the frame time. The results go to the benchmark
// counters and, with the pass table, to standard output.
constexpr int kFrames = 600;
constexpr int kTimedPassFrames = 300;
constexpr float kFrame = 1.0f / 60.0f;

// Nearest-rank percentile. The vector is taken by value, so sorting leaves the caller's samples in
// frame order. With 600 samples, p = 0.5 gives index 300 (299.5 + 0.5) and p = 0.99 gives index
// 593 (593.01 + 0.5, cut). No samples give 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void BM_Level2AutoplayFrame(benchmark::State& state) {
    // The last argument, 0, keeps a value that is already set in the environment. This has to come
    // before the window opens and its GL context is made.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    platform::WindowOptions options;
    options.width = 540;
    options.height = 960;
    options.vsync = false;  // measure the work, not the display's refresh
    options.hidden = true;
    std::string error;
    auto window = platform::GfxWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    // mkdtemp writes the final name over the X's, so it needs a writable buffer and not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "gfxbench-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    platform::PreferenceStore::OpenInstance(dir);
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    {
        // The inner block destroys the engine before the store is closed and its directory
        // deleted. The window is declared outside and outlives the engine.
        platform::Engine engine;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        platform::LoadContent(engine, CARTBRAWL_SOURCE_CONTENT);
        const int scene = engine.GetSceneSource()->IndexOf("Level 2");
        if (scene < 0) {
            state.SkipWithError("no scene \"Level 2\" in the build");
            return;
        }
        auto* input = engine.FindSystem<platform::InputSystem>();
        app::AutoplayBot& bot = app::AutoplayBot::Install(engine, input->Scripted(), 1);
        bot.SetAcceptContinue(true);
        engine.RequestSceneLoad(scene);
        platform::GfxSystem* gfx = platform::GfxSystem::Install(engine, *window, error);
        if (!gfx) {
            state.SkipWithError(error.c_str());
            return;
        }
        // An unset or empty variable leaves the sampling alone. Text that is no number becomes 0
        // through atoi, which means no multisampling.
        if (const char* samples = std::getenv("CARTBRAWL_BENCH_MULTISAMPLING"); samples && *samples)
            window->SetMultisampling(std::atoi(samples));
        for (int i = 0; i < 60; ++i) {  // load, start the match, compile shaders, make sprite textures
            engine.Frame(kFrame);
            window->Present();
        }

        std::vector<double> frame, present;
        std::map<std::string, std::vector<double>> passes;
        std::vector<std::string> passOrder;
        for (auto _ : state) {
            frame.clear();
            present.clear();
            for (int i = 0; i < kFrames; ++i) {
                const auto t0 = std::chrono::steady_clock::now();
                engine.Frame(kFrame);
                // GL may queue commands and return early, so without this wait t1 would miss
                // rendering still in progress.
                window->Finish();
                const auto t1 = std::chrono::steady_clock::now();
                window->Present();
                // Waiting again charges the present's own work to the present and not to the next
                // frame.
                window->Finish();
                const auto t2 = std::chrono::steady_clock::now();
                frame.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                present.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            }
            gfx->Renderer().SetPassTiming(true);
            for (int i = 0; i < kTimedPassFrames; ++i) {
                engine.Frame(kFrame);
                for (const auto& p : gfx->Renderer().PassTimes()) {
                    // The map sorts by name, so passOrder keeps the order in which passes first
                    // appeared. The test must come before the operator[] below, which would insert
                    // the name.
                    if (!passes.count(p.name)) passOrder.push_back(p.name);
                    passes[p.name].push_back(p.ms);
                }
                window->Present();
            }
            gfx->Renderer().SetPassTiming(false);
        }
        state.counters["frame_median_ms"] = Percentile(frame, 0.5);
        state.counters["frame_p99_ms"] = Percentile(frame, 0.99);
        state.counters["present_median_ms"] = Percentile(present, 0.5);
        state.counters["draw_calls"] = gfx->Renderer().DrawCalls();
        state.counters["multisampling"] = window->Multisampling();
        std::printf("Level 2 autoplay %dx%d on %s: frame median %.2f ms, p99 %.2f ms; present median %.2f ms, p99 %.2f ms; %d draw calls; "
                    "multisampling %dx\n",
                    window->Width(), window->Height(), window->GlVersion().c_str(), Percentile(frame, 0.5), Percentile(frame, 0.99),
                    Percentile(present, 0.5), Percentile(present, 0.99), gfx->Renderer().DrawCalls(), window->Multisampling());
        std::printf("per pass (each finished on its own), median / p99 ms:");
        for (const std::string& name : passOrder)
            std::printf(" %s %.2f / %.2f;", name.c_str(), Percentile(passes[name], 0.5), Percentile(passes[name], 0.99));
        std::printf("\n");
        // Shut down by hand while both the engine and the window still exist.
        gfx->Shutdown();
    }
    platform::PreferenceStore::CloseInstance();
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing, so leftover files don't
    // end the run.
    std::filesystem::remove_all(dir, ec);
}
// One iteration already holds 900 measured frames, so the time the library prints is for the whole
// run and the counters carry the per-frame figures.
BENCHMARK(BM_Level2AutoplayFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
