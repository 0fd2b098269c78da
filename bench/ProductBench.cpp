// Cost of a frame of an arena full of products while runners sweep through them, take
// stacks and deliver them, and of the AI's look over the whole product registry.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "cartbrawl/GameModule.h"
#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "cartbrawl/product/ProductPileAnimation.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/ContentDir.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

namespace {

namespace character = com::zarvo::cartbrawl::character;
namespace product = com::zarvo::cartbrawl::product;

// Times whole engine frames while four runners gather and deliver products, and separately a
// single read of the grabber's question whether more can be carried. Both benchmarks get their
// world from MakeArena, which loads the real content, scatters products and gives each of four
// teams a drop area and a body with a holder and a grabber. Runner lets such a bare body stand in
// as a Character, using its own transform as the rotation model and ignoring end, pause and
// resume. The frame benchmark sets the bodies' next positions before each frame and reads the
// results from the grabbers and scores afterwards.
class Runner : public character::Character {
public:
    platform::Transform* RotationModel() const override { return &Object().GetTransform(); }
    void EndGame() override {}
    void PauseGame() override {}
    void ResumeGame() override {}
};

struct Arena {
    std::unique_ptr<platform::Engine> engine;
    // Owns the team and limit assets, which the components refer to by plain pointer, so they have
    // to stay here while frames run.
    std::vector<std::unique_ptr<platform::DataAsset>> assets;
    std::vector<platform::Rigidbody*> runners;
    std::vector<product::ProductGrabber*> grabbers;
};

std::unique_ptr<Arena> MakeArena(int products) {
    auto arena = std::make_unique<Arena>();
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    arena->engine = std::make_unique<platform::Engine>();
    platform::InstallPlatform(*arena->engine);
    com::zarvo::cartbrawl::InstallGame(*arena->engine);
    platform::LoadContent(*arena->engine, CARTBRAWL_SOURCE_CONTENT);
    // Seeded after the content is loaded, so random draws made during loading cannot shift where
    // the products land.
    platform::Random::Seed(7);
    platform::World& world = arena->engine->GetWorld();
    const int playerLayer = arena->engine->Settings().LayerIndex("Player");

    platform::SceneObject& floor = world.CreateObject("Floor");
    floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
    floor.AddComponent<platform::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});

    const char* kinds[] = {"products/Cereal", "products/Soda", "products/Milk", "products/Tv"};
    for (int i = 0; i < products; ++i) {
        platform::Template& t = platform::ContentLibrary::TemplateAt(platform::ContentDir(), kinds[i % 4]);
        // Values in braces are evaluated left to right, so x is drawn before z and the layout is
        // the same with any compiler.
        t.Instantiate(world, {platform::Random::Range(-15.0f, 15.0f), 0.3f, platform::Random::Range(-15.0f, 15.0f)},
                      glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }

    // One set of limits is shared by all four grabbers.
    auto limits = std::make_unique<product::ProductGrabberParameters>();
    limits->m_MaxItens = 8;
    for (int r = 0; r < 4; ++r) {
        auto team = std::make_unique<character::CharacterTeam>();
        team->m_Type = static_cast<character::CharacterTeam::TeamType>(r);
        // The area, body, holder and grabber refer to one another, and these links are filled in
        // before the batch is closed.
        world.BeginBatch();
        platform::SceneObject& areaObject = world.CreateObject("DropArea");
        areaObject.SetTag("DropArea");
        // The areas stand at x -15, -5, 5 and 15, and each runner starts over its own.
        areaObject.GetTransform().SetPosition({-15.0f + 10.0f * static_cast<float>(r), 0.0f, -18.0f});
        auto& volume = areaObject.AddComponent<platform::BoxCollider>();
        volume.SetSize({4.0f, 2.0f, 4.0f});
        volume.SetIsTrigger(true);
        auto& area = areaObject.AddComponent<product::DropArea>();
        areaObject.AddComponent<character::TeamScore>().m_CharacterTeam = team.get();

        platform::SceneObject& body = world.CreateObject("Runner");
        body.SetLayer(playerLayer);
        body.GetTransform().SetPosition({-15.0f + 10.0f * static_cast<float>(r), 1.0f, -18.0f});
        body.AddComponent<platform::CapsuleCollider>();
        auto& rb = body.AddComponent<platform::Rigidbody>();
        // A kinematic body follows the positions it is given, so bumping into products does not
        // push it off its course.
        rb.m_IsKinematic = true;
        platform::SceneObject& holder = world.CreateObject("ItensHolder", &body);
        holder.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
        holder.AddComponent<product::ProductPileAnimation>();
        platform::SceneObject& grab = world.CreateObject("Grabber", &body);
        grab.SetLayer(playerLayer);
        auto& box = grab.AddComponent<platform::BoxCollider>();
        box.SetSize({1.6f, 2.0f, 1.6f});
        box.SetIsTrigger(true);
        auto& grabber = grab.AddComponent<product::ProductGrabber>();
        grabber.m_Parameters = limits.get();
        grabber.m_ItensHolder = &holder;
        // Added last, because it points to both the area and the grabber.
        auto& runner = body.AddComponent<Runner>();
        runner.m_DropArea = &area;
        runner.m_ProductGrabber = &grabber;
        world.EndBatch();
        arena->runners.push_back(&rb);
        arena->grabbers.push_back(&grabber);
        // Moving the pointer leaves the asset at its address, so the one stored in TeamScore still
        // holds.
        arena->assets.push_back(std::move(team));
    }
    // Handed over only after the loop, since limits is null once moved and each grabber takes its
    // address.
    arena->assets.push_back(std::move(limits));
    return arena;
}

constexpr float kDt = 1.0f / 60.0f;

// Runners sweep back and forth between their drop areas and the far wall: they take
// products, carry swaying stacks, deliver them and the areas count them.
void BM_ProductArenaFrame(benchmark::State& state) {
    auto arena = MakeArena(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        // The phase grows by 0.25 rad per simulated second, so one trip out and back takes about
        // 25 s or 1508 frames.
        const float phase = static_cast<float>(frame++) * kDt * 0.25f;
        for (std::size_t r = 0; r < arena->runners.size(); ++r) {
            // Lanes are 10 m apart and sway by 3 m, so neighbouring runners' centres stay at least
            // 4 m from each other.
            const float x = -15.0f + 10.0f * static_cast<float>(r) + 3.0f * std::sin(phase * 3.0f + static_cast<float>(r));
            // The cosine gives a smooth turn at both ends: z is -18 at phase 0, -1.5 a quarter of
            // the way through and 15 at half, around frame 754.
            const float z = -18.0f + 33.0f * (0.5f - 0.5f * std::cos(phase));
            arena->runners[r]->MovePosition({x, 1.0f, z});
        }
        arena->engine->Frame(kDt);
    }
    int carried = 0;
    for (auto* g : arena->grabbers) carried += g->ProductsCarryingCount();
    int counted = 0;
    // Counts what lies in the areas at the end, which together with the carried number shows that
    // the runners really did pick up and deliver.
    for (auto* s : character::TeamScore::All) counted += static_cast<int>(s->CharacterDropArea()->DroppedProducts().size());
    state.counters["carried"] = carried;
    state.counters["counted"] = counted;
    // The library chooses the number of frames, so this tells how much of a trip the run covered;
    // 1508 frames give about 25.1.
    state.counters["simulated_s"] = static_cast<double>(frame) * kDt;
}
BENCHMARK(BM_ProductArenaFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

// The AI's question whether another product is worth looking for walks and sorts the
// whole registry on every read.
void BM_CanCarryMoreProducts(benchmark::State& state) {
    auto arena = MakeArena(static_cast<int>(state.range(0)));
    for (int i = 0; i < 30; ++i) arena->engine->Frame(kDt);  // products land and become ready
    // Runners are not moved in this benchmark, so this grabber stays at z -18, 3 m from the
    // nearest spot where a product can be placed.
    product::ProductGrabber& grabber = *arena->grabbers.front();
    // No frame runs between reads, so each one meets the same registry.
    for (auto _ : state) benchmark::DoNotOptimize(grabber.CanCarryMoreProducts());
}
// Two registry sizes show how the cost grows with the number of products.
BENCHMARK(BM_CanCarryMoreProducts)->Arg(200)->Arg(1000);

}  // namespace
BENCHMARK_MAIN();
