// Loading each scene of the build headless, as a level change does: the frame that reads
// the scene file, creates and wakes its objects and bakes its walkable mesh. One benchmark
// per scene; the "bake_ms" counter is a second bake of the same arena on its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "cartbrawl/GameModule.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/engine/Content.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/render/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/PreferenceStore.h"

namespace {

using Clock = std::chrono::steady_clock;

std::unique_ptr<platform::Engine> NewEngine() {
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    platform::PreferenceStore::CloseInstance();  // memory only
    platform::Screen::ResetSize();
    auto engine = std::make_unique<platform::Engine>();
    platform::InstallPlatform(*engine);
    com::zarvo::cartbrawl::InstallGame(*engine);
    platform::LoadContent(*engine, CARTBRAWL_SOURCE_CONTENT);
    return engine;
}

void BM_LoadScene(benchmark::State& state, int index) {
    auto engine = NewEngine();
    double bakeSeconds = 0.0;
    int bakes = 0;
    for (auto _ : state) {
        engine->RequestSceneLoad(index);
        const auto t0 = Clock::now();
        engine->Frame(1.0f / 60.0f);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
        for (platform::NavMeshSurface* surface : engine->GetWorld().FindAll<platform::NavMeshSurface>()) {
            const auto b0 = Clock::now();
            surface->Bake();
            bakeSeconds += std::chrono::duration<double>(Clock::now() - b0).count();
            ++bakes;
        }
    }
    if (bakes > 0) state.counters["bake_ms"] = 1000.0 * bakeSeconds / bakes;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    {
        auto engine = NewEngine();
        const platform::SceneSource* scenes = engine->GetSceneSource();
        for (int i = 0; i < scenes->Count(); ++i)
            benchmark::RegisterBenchmark(("BM_LoadScene/" + scenes->NameAt(i)).c_str(), BM_LoadScene, i)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(10);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
