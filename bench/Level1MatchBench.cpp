// A whole headless match of "Level 1" with 200 products in the arena: the player's finger
// (through the scripted pointer) runs to the nearest loose product, stacks a few and takes
// them home, for the 3-second start countdown and the 90-second match. Reports the wall
// time of the match, the median and 99th-percentile frame cost and how many times faster
// than real time the match runs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "cartbrawl/GameModule.h"
#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ContentDir.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/Template.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"

namespace {

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;
using Clock = std::chrono::steady_clock;

// Each iteration builds a fresh engine and level with timing paused, then plays until the game-end
// event or a limit of game time. Every frame of play goes through Step, which records its cost,
// while Goal picks the target that the scripted finger steers towards. Samples and totals gather
// over all iterations and become medians and per-match averages at the end. The seed rises by one
// per match, so each product count is played with seeds 1, 2 and 3.
constexpr float kDt = 1.0f / 60.0f;
constexpr int kStackToCarry = 4;

// Only the engine is owned here. The raw pointers are set after the level has loaded and must not
// be used once the engine is reset. Moving a Match keeps them good, since the Engine itself stays
// where it is on the heap.
struct Match {
    std::unique_ptr<platform::Engine> engine;
    platform::ScriptedPointer* finger = nullptr;
    ch::Character* player = nullptr;
    com::zarvo::cartbrawl::core::GameController* controller = nullptr;
};

// A null frameMicros runs the frame without recording it, as for the loading frame.
void Step(Match& m, std::vector<double>* frameMicros) {
    const auto t0 = Clock::now();
    m.engine->Frame(kDt);
    if (frameMicros) frameMicros->push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
}

/// Level 1 loaded, topped up to `products` products spread over the floor; not started.
Match LoadLevel(std::uint64_t seed, int products) {
    Match m;
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    platform::PreferenceStore::CloseInstance();  // memory only: the first match, no upgrades
    com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(0);
    platform::Screen::ResetSize();
    m.engine = std::make_unique<platform::Engine>();
    platform::InstallPlatform(*m.engine);
    com::zarvo::cartbrawl::InstallGame(*m.engine);
    platform::LoadContent(*m.engine, CARTBRAWL_SOURCE_CONTENT);
    // Seeded before the scene loads, so random draws during the load and the placement below both
    // follow from the seed.
    platform::Random::Seed(seed);
    platform::SceneManager::LoadScene("Level 1");
    Step(m, nullptr);

    const char* kinds[] = {"products/Cereal", "products/Milk", "products/Soda", "products/Tv"};
    platform::World& world = m.engine->GetWorld();
    int index = 0;
    // The count is taken once, after the level's own products exist: 30 of them and a target of
    // 200 give 170 extra. A target of 0, or one already met, adds none.
    for (int extra = products - static_cast<int>(pr::GrabbableProduct::All.size()); extra > 0; --extra, ++index) {
        // A loose grid over the floor, one product per cell, none touching another.
        const int column = index % 14, row = index / 14;
        // Columns run from x = -6.5 to 6.5 and rows from z = -9.6 to 9.25. The jitter leaves
        // centres at least 0.7 apart. The grid has 14 x 14 = 196 cells, and index 196 would return
        // to the first. The braces also fix the order of the two random draws.
        const glm::vec3 at{-6.5f + static_cast<float>(column) + platform::Random::Range(-0.15f, 0.15f), 0.35f,
                           -9.6f + 1.45f * static_cast<float>(row % 14) + platform::Random::Range(-0.15f, 0.15f)};
        platform::Template& t = platform::ContentLibrary::TemplateAt(platform::ContentDir(), kinds[index % 4]);
        t.Instantiate(world, at, glm::quat(glm::vec3(0.0f, platform::Random::Range(0.0f, 6.28f), 0.0f)));
    }
    for (ch::Character* c : ch::Character::All)
        if (dynamic_cast<ch::CharacterPlayer*>(c)) m.player = c;
    m.controller = com::zarvo::cartbrawl::core::GameController::Instance();
    m.finger = &m.engine->FindSystem<platform::InputSystem>()->Scripted();
    return m;
}

/// Where the finger drags this frame: home with a stack, else the nearest loose product.
glm::vec3 Goal(const Match& m) {
    const glm::vec3 at = m.player->GetTransform().Position();
    if (m.player->ProductGrabber()->ProductsCarryingCount() >= kStackToCarry)
        return m.player->DropArea()->GetTransform().Position();
    const pr::GrabbableProduct* best = nullptr;
    float bestDistance = 0.0f;
    for (const pr::GrabbableProduct* p : pr::GrabbableProduct::All) {
        if (!p->CanBeGrabbed()) continue;
        const float d = glm::distance(p->GetTransform().Position(), at);
        // The first candidate is taken through !best, so the starting distance of 0 is never
        // compared. On a tie the earlier product stays.
        if (!best || d < bestDistance) best = p, bestDistance = d;
    }
    // With nothing to grab, the player heads home even with a small stack.
    return best ? best->GetTransform().Position() : m.player->DropArea()->GetTransform().Position();
}

void BM_Level1Match(benchmark::State& state) {
    std::vector<double> frames;
    double wallSeconds = 0.0, simulatedSeconds = 0.0;
    int score = 0, matches = 0;
    std::uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        Match m = LoadLevel(seed++, static_cast<int>(state.range(0)));
        bool ended = false;
        // The address of ended serves as the key for removing the listener. The lambda refers to
        // that local, so it is removed before the iteration ends.
        m.controller->OnGameEnd.AddListener(&ended, [&ended] { ended = true; });
        const auto* input = m.player->GetComponent<com::zarvo::characterio::CharacterIOInput>();
        const glm::vec2 anchor{platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.4f};
        state.ResumeTiming();

        const auto start = Clock::now();
        const double startTime = m.engine->GameTime();
        // Press and release each get a frame of their own, so the game can see both.
        m.finger->Press(anchor);  // the whole screen is the start control
        Step(m, &frames);
        m.finger->Release();
        Step(m, &frames);
        bool held = false;
        // The limit is in game time: 3 s of countdown and 90 s of play leave about 7 s to spare
        // before the match counts as stuck.
        while (!ended && m.engine->GameTime() - startTime < 100.0) {
            const bool running = !m.controller->IsPaused() && input->Enabled();
            // The start press was released, so steering needs a new one. It gets a frame at the
            // anchor before the finger moves, and later positions are offsets from there.
            if (running && !held) {
                m.finger->Press(anchor);
                held = true;
            } else if (running) {
                const glm::vec3 to = Goal(m) - m.player->GetTransform().Position();
                glm::vec2 dir(to.x, to.z);
                // Only the direction counts: an offset of (3, 4) becomes (0.6, 0.8) and moves the
                // finger by (72, 96). The length test avoids dividing by zero when the player
                // stands on the goal.
                if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir);
                m.finger->MoveTo(anchor + dir * 120.0f);
            }
            Step(m, &frames);
        }
        // This covers choosing goals as well as the frames, whereas the frame samples hold
        // Engine::Frame alone.
        wallSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        simulatedSeconds += m.engine->GameTime() - startTime;
        if (auto* s = m.player->DropArea()->TeamScore()) score += s->Score();
        ++matches;

        state.PauseTiming();
        m.controller->OnGameEnd.RemoveListener(&ended);
        if (!ended) state.SkipWithError("the match never ended");
        // Destroyed while timing is paused, so teardown is not counted.
        m.engine.reset();
        state.ResumeTiming();
    }
    std::sort(frames.begin(), frames.end());
    // Needs the sorted samples. The index is cut, not rounded: with 5,600 frames, q = 0.99 reads
    // index 5543.
    const auto at = [&](double q) { return frames.empty() ? 0.0 : frames[static_cast<std::size_t>(q * (frames.size() - 1))]; };
    state.counters["products"] = static_cast<double>(state.range(0));
    state.counters["wall_s_per_match"] = wallSeconds / std::max(1, matches);
    state.counters["sim_s_per_match"] = simulatedSeconds / std::max(1, matches);
    state.counters["frame_median_us"] = at(0.5);
    state.counters["frame_p99_us"] = at(0.99);
    state.counters["sim_to_wall"] = wallSeconds > 0.0 ? simulatedSeconds / wallSeconds : 0.0;
    state.counters["player_score"] = static_cast<double>(score) / std::max(1, matches);
}
// 200 products; 0 plays the level as shipped (its own products and spawners only).
BENCHMARK(BM_Level1Match)->Arg(200)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
