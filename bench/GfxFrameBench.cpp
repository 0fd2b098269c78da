// Frame time of the demo scene in a 540 x 960 window on whatever GL the machine has
// (Mesa llvmpipe here): the whole engine frame with its rendering, finished on the GPU,
// and the copy to the window. Median and 99th percentile over 600 frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "cartbrawl/GameModule.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/engine/Content.h"
#include "platform/gfx/GfxRenderer.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"

namespace {

constexpr int kFrames = 600;

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

void BM_DemoSceneFrame(benchmark::State& state) {
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    platform::WindowOptions options;
    options.vsync = false;  // measure the work, not the display's refresh
    options.hidden = true;
    std::string error;
    auto window = platform::GfxWindow::Open(options, error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    platform::Engine engine;
    platform::InstallPlatform(engine);
    com::zarvo::cartbrawl::InstallGame(engine);
    platform::LoadContent(engine, CARTBRAWL_SOURCE_CONTENT);
    engine.RequestSceneLoad(engine.GetSceneSource()->IndexOf("Demo"));
    platform::GfxSystem* gfx = platform::GfxSystem::Install(engine, *window, error);
    if (!gfx) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 30; ++i) {  // load the scene, compile shaders, make sprite textures
        engine.Frame(1.0f / 60.0f);
        window->Present();
    }

    std::vector<double> frame, present;
    for (auto _ : state) {
        frame.clear();
        present.clear();
        for (int i = 0; i < kFrames; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame(1.0f / 60.0f);
            window->Finish();
            const auto t1 = std::chrono::steady_clock::now();
            window->Present();
            window->Finish();
            const auto t2 = std::chrono::steady_clock::now();
            frame.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            present.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        }
    }
    state.counters["frame_median_ms"] = Percentile(frame, 0.5);
    state.counters["frame_p99_ms"] = Percentile(frame, 0.99);
    state.counters["present_median_ms"] = Percentile(present, 0.5);
    state.counters["draw_calls"] = gfx->Renderer().DrawCalls();
    std::printf("demo scene %dx%d on %s: frame median %.2f ms, p99 %.2f ms; present median %.2f ms, p99 %.2f ms; %d draw calls\n",
                window->Width(), window->Height(), window->GlVersion().c_str(), Percentile(frame, 0.5), Percentile(frame, 0.99),
                Percentile(present, 0.5), Percentile(present, 0.99), gfx->Renderer().DrawCalls());
    gfx->Shutdown();
}
BENCHMARK(BM_DemoSceneFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
