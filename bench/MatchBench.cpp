// A whole match as `cartbrawl --headless --autoplay` plays it: Level 9, four teams, seven
// runners, 90 s of play after the 3-s countdown, 1/60 s a frame, either with 200 products
// on the floor at the start (the level's own and extra ones dropped at random walkable
// spots) or, the worst case, with 300 products piled in one heap in the middle of the
// arena. Reports the wall time, the median and 99th-percentile frame cost and how many
// times faster than real time the match runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app/AutoplayBot.h"
#include "cartbrawl/GameModule.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
namespace pr = com::zarvo::cartbrawl::product;

constexpr float kFrame = 1.0f / 60.0f;
const char* const kKinds[] = {"products/Cereal", "products/Milk", "products/Soda", "products/Tv"};

/// Tops the arena up to `count` products lying on free floor: a spot with nothing within
/// half a metre above it (a shelf, a wall, a drop area, a product already there). A product
/// dropped into a wall is flung out of the arena by the solver and falls for the rest of the
/// match, which is no match anyone plays.
void AddProducts(platform::Engine& engine, int count) {
    const fs::path content = CARTBRAWL_SOURCE_CONTENT;
    const platform::NavMesh* mesh = engine.FindSystem<platform::NavigationSystem>()->Mesh();
    int made = 0;
    for (int tries = 0; static_cast<int>(pr::GrabbableProduct::All.size()) < count && mesh && tries < 50 * count; ++tries) {
        glm::vec3 spot;
        const glm::vec3 wanted(platform::Random::Range(-16.0f, 16.0f), 0.0f, platform::Random::Range(-16.0f, 16.0f));
        if (!mesh->NearestPoint(wanted, spot)) break;
        if (!platform::Physics::OverlapSphere(spot + glm::vec3(0.0f, 0.5f, 0.0f), 0.45f).empty()) continue;
        platform::Template& kind = platform::ContentLibrary::TemplateAt(content, kKinds[made++ % 4]);
        kind.Instantiate(engine.GetWorld(), spot + glm::vec3(0.0f, 0.3f, 0.0f), glm::quat(1, 0, 0, 0));
    }
}

/// Tops the arena up to `count` products, the extra ones stacked in layers of 7 x 7 over the
/// walkable spot nearest the arena's middle: they fall into one heap.
void AddPile(platform::Engine& engine, int count) {
    const fs::path content = CARTBRAWL_SOURCE_CONTENT;
    const platform::NavMesh* mesh = engine.FindSystem<platform::NavigationSystem>()->Mesh();
    glm::vec3 middle(0.0f);
    if (!mesh || !mesh->NearestPoint(glm::vec3(0.0f), middle)) return;
    constexpr int kSide = 7;
    constexpr float kSpacing = 0.7f;
    int made = 0;
    while (static_cast<int>(pr::GrabbableProduct::All.size()) < count) {
        const int layer = made / (kSide * kSide);
        const int cell = made % (kSide * kSide);
        const glm::vec3 offset((static_cast<float>(cell % kSide) - kSide / 2) * kSpacing, 0.4f + static_cast<float>(layer) * kSpacing,
                               (static_cast<float>(cell / kSide) - kSide / 2) * kSpacing);
        platform::Template& kind = platform::ContentLibrary::TemplateAt(content, kKinds[made++ % 4]);
        kind.Instantiate(engine.GetWorld(), middle + offset, glm::quat(1, 0, 0, 0));
    }
}

enum class Layout { Spread, Pile };

/// The match's seed: 1, or MATCH_BENCH_SEED. A match's course is chaotic (any change in the
/// order of contacts sends it elsewhere), so a change is judged over several seeds.
unsigned Seed() {
    const char* text = std::getenv("MATCH_BENCH_SEED");
    const long seed = text ? std::strtol(text, nullptr, 10) : 1;
    return seed > 0 ? static_cast<unsigned>(seed) : 1u;
}

/// Where every product ended up, folded into one number: equal runs give equal sums.
double PoseChecksum() {
    double sum = 0.0;
    int i = 0;
    for (const pr::GrabbableProduct* p : pr::GrabbableProduct::All) {
        const glm::vec3 at = p->GetTransform().Position();
        sum += (++i % 7 + 1) * (static_cast<double>(at.x) + 2.0 * at.y + 3.0 * at.z);
    }
    return sum;
}

/// Products whose bodies are simulated now (not asleep, not carried kinematically).
int AwakeProducts() {
    int awake = 0;
    for (const pr::GrabbableProduct* p : pr::GrabbableProduct::All) {
        const auto* body = p->GetComponent<platform::Rigidbody>();
        if (body && !body->IsKinematic() && !body->IsSleeping()) ++awake;
    }
    return awake;
}

void RunMatch(benchmark::State& state, Layout layout, int products) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Warning);
    std::string pattern = (fs::temp_directory_path() / "match-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());

    std::vector<double> frameMs;
    std::vector<int> awakeSamples;
    double checksum = 0.0;
    double wall = 0.0, sim = 0.0;
    int productsAtStart = 0;
    bool finished = false;
    for (auto _ : state) {
        platform::PreferenceStore::OpenInstance(dir);
        platform::Engine engine;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        platform::Random::Seed(Seed());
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
        if (layout == Layout::Pile)
            AddPile(engine, products);
        else
            AddProducts(engine, products);
        productsAtStart = static_cast<int>(pr::GrabbableProduct::All.size());

        frameMs.clear();
        awakeSamples.clear();
        double sampling = 0.0;
        const auto start = std::chrono::steady_clock::now();
        while (!bot.Finished() && frameMs.size() < 120 * 60) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame(kFrame);
            const auto t1 = std::chrono::steady_clock::now();
            frameMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
            if (frameMs.size() % 60 == 0) {  // once a game second, left out of the wall time
                awakeSamples.push_back(AwakeProducts());
                sampling += std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
            }
        }
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() - sampling;
        sim = static_cast<double>(frameMs.size()) * kFrame;
        finished = bot.Finished();
        checksum = PoseChecksum();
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
    state.counters["pose_checksum"] = checksum;
    std::fprintf(stderr, "%s products: pose checksum %.9g\n", layout == Layout::Pile ? "piled" : "spread", checksum);
    state.counters["frames"] = static_cast<double>(sorted.size());
    state.counters["products_at_start"] = productsAtStart;
    state.counters["sim_s"] = sim;
    state.counters["wall_s"] = wall;
    state.counters["frame_median_ms"] = percentile(0.5);
    state.counters["frame_p99_ms"] = percentile(0.99);
    state.counters["sim_per_wall"] = sim / wall;
    double awake = 0.0;
    for (int a : awakeSamples) awake += a;
    state.counters["awake_products_mean"] = awakeSamples.empty() ? 0.0 : awake / static_cast<double>(awakeSamples.size());
}

void BM_AutoplayMatchLevel2(benchmark::State& state) {
    RunMatch(state, Layout::Spread, 200);
    state.SetLabel("Level 9, 7 runners, 200 products, 1/60 s frames");
}
BENCHMARK(BM_AutoplayMatchLevel2)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

void BM_AutoplayMatchLevel2Pile300(benchmark::State& state) {
    RunMatch(state, Layout::Pile, 300);
    state.SetLabel("Level 9, 7 runners, 300 products in one heap, 1/60 s frames");
}
BENCHMARK(BM_AutoplayMatchLevel2Pile300)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
