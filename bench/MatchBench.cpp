// A whole match as `cartbrawl --headless --autoplay` plays it: Level 9, four teams, seven
// runners, 200 products on the floor at the start (the level's own and extra ones dropped
// at random walkable spots), 90 s of play after the 3-s countdown, 1/60 s a frame.
// Reports the wall time, the median and 99th-percentile frame cost and how many times
// faster than real time the match runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/AutoplayBot.h"
#include "cartbrawl/GameModule.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/services/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
namespace pr = com::zarvo::cartbrawl::product;

constexpr int kProducts = 200;
constexpr float kFrame = 1.0f / 60.0f;

/// Tops the arena up to `count` products lying on free floor.
void AddProducts(platform::Engine& engine, int count) {
    const fs::path content = CARTBRAWL_SOURCE_CONTENT;
    const char* kinds[] = {"products/Cereal", "products/Milk", "products/Soda", "products/Tv"};
    const platform::NavMesh* mesh = engine.FindSystem<platform::NavigationSystem>()->Mesh();
    int made = 0;
    while (static_cast<int>(pr::GrabbableProduct::All.size()) < count && mesh) {
        glm::vec3 spot;
        const glm::vec3 wanted(platform::Random::Range(-16.0f, 16.0f), 0.0f, platform::Random::Range(-16.0f, 16.0f));
        if (!mesh->NearestPoint(wanted, spot)) break;
        platform::Template& kind = platform::ContentLibrary::TemplateAt(content, kinds[made++ % 4]);
        kind.Instantiate(engine.GetWorld(), spot + glm::vec3(0.0f, 0.3f, 0.0f), glm::quat(1, 0, 0, 0));
    }
}

void BM_AutoplayMatchLevel2(benchmark::State& state) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    std::string pattern = (fs::temp_directory_path() / "match-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());

    std::vector<double> frameMs;
    double wall = 0.0, sim = 0.0;
    int productsAtStart = 0;
    bool finished = false;
    for (auto _ : state) {
        platform::PreferenceStore::OpenInstance(dir);
        platform::Engine engine;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        platform::Random::Seed(1);
        platform::LoadContent(engine, CARTBRAWL_SOURCE_CONTENT);
        const int scene = engine.GetSceneSource()->IndexOf("Level 9");
        if (scene < 0) {
            state.SkipWithError("no scene \"Level 9\" in the build");
            break;
        }
        auto* input = engine.FindSystem<platform::InputSystem>();
        app::AutoplayBot& bot = app::AutoplayBot::Install(engine, input->Scripted(), 1);
        engine.RequestSceneLoad(scene);
        engine.Frame(kFrame);
        AddProducts(engine, kProducts);
        productsAtStart = static_cast<int>(pr::GrabbableProduct::All.size());

        frameMs.clear();
        const auto start = std::chrono::steady_clock::now();
        while (!bot.Finished() && frameMs.size() < 120 * 60) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame(kFrame);
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sim = static_cast<double>(frameMs.size()) * kFrame;
        finished = bot.Finished();
        state.SetIterationTime(wall);
        platform::PreferenceStore::CloseInstance();
    }
    fs::remove_all(dir);
    if (!finished) {
        state.SkipWithError("the match did not end");
        return;
    }
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    auto percentile = [&sorted](double p) {
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
    };
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["products_at_start"] = productsAtStart;
    state.counters["sim_s"] = sim;
    state.counters["wall_s"] = wall;
    state.counters["frame_median_ms"] = percentile(0.5);
    state.counters["frame_p99_ms"] = percentile(0.99);
    state.counters["sim_per_wall"] = sim / wall;
    state.SetLabel("Level 9, 7 runners, 200 products, 1/60 s frames");
}
BENCHMARK(BM_AutoplayMatchLevel2)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
