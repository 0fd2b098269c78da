// One physics step of a busy arena: 200 loose boxes on a floor, 12 capsule characters
// driven by velocity, 8 trigger volumes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "cartbrawl/GameModule.h"
#include "platform/engine/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/core/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {

// Times one fixed physics step of a crowded arena, once with the boxes free to fall asleep and
// once with them woken before each step. Both benchmarks build a new Arena, whose constructor sets
// up the engine, fills the world and lets it settle before the clock starts. Arena::Step then
// steers the characters and advances the physics by this step, which is also the engine's fixed
// time step.
constexpr float kStep = 0.02f;

struct Arena {
    std::unique_ptr<Engine> engine;
    PhysicsSystem* physics = nullptr;
    std::vector<Rigidbody*> boxes;
    std::vector<Rigidbody*> characters;
    // Runs on from the settling steps into the timed ones, so the characters' heading never jumps.
    double time = 0.0;

    Arena() {
        ProjectSettings settings;
        settings.fixedTimeStep = kStep;
        engine = std::make_unique<Engine>(settings);
        InstallPlatform(*engine);
        com::zarvo::cartbrawl::InstallGame(*engine);
        physics = PhysicsSystem::Current();
        World& world = engine->GetWorld();
        Random::Seed(7);

        SceneObject& floor = world.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        for (int i = 0; i < 200; ++i) {
            SceneObject& o = world.CreateObject("Box");
            // Two layers of 20 x 5 boxes. Box 137 gets x 11.5, z -1.5 and y 1.0; the layers start
            // 0.2 m apart and the lower one 0.05 m above the floor, so all of them have to drop.
            o.GetTransform().SetPosition({static_cast<float>(i % 20) * 1.5f - 14.0f, 0.3f + static_cast<float>(i / 100) * 0.7f,
                                          static_cast<float>((i / 20) % 5) * 1.5f - 3.0f});
            o.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
            boxes.push_back(&o.AddComponent<Rigidbody>());
        }
        for (int i = 0; i < 12; ++i) {
            SceneObject& o = world.CreateObject("Character");
            // A 2 m capsule centred at y 1 just touches the floor.
            o.GetTransform().SetPosition({static_cast<float>(i % 4) * 6.0f - 9.0f, 1.0f, static_cast<float>(i / 4) * 6.0f - 6.0f});
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetRadius(0.4f);
            capsule.SetHeight(2.0f);
            Rigidbody& rb = o.AddComponent<Rigidbody>();
            // Keeps the capsules upright when they run into boxes.
            rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
            characters.push_back(&rb);
        }
        for (int i = 0; i < 8; ++i) {
            SceneObject& o = world.CreateObject("Zone");
            o.GetTransform().SetPosition({static_cast<float>(i % 4) * 8.0f - 12.0f, 0.5f, i < 4 ? -8.0f : 8.0f});
            auto& box = o.AddComponent<BoxCollider>();
            box.SetSize({3, 1, 3});
            box.SetIsTrigger(true);
        }
        // 150 steps are 3 simulated seconds.
        for (int i = 0; i < 150; ++i) Step();  // the boxes settle
    }

    void Step() {
        time += kStep;
        for (std::size_t i = 0; i < characters.size(); ++i) {
            // The heading turns at 0.8 rad/s, so at 3 m/s a free character walks a circle of 3.75
            // m radius. Adding i sends them off in different directions.
            const float a = static_cast<float>(time) * 0.8f + static_cast<float>(i);
            const glm::vec3 v = characters[i]->Velocity();
            // The vertical speed is kept; writing 0 here would cancel falling at every step.
            characters[i]->SetVelocity({std::cos(a) * 3.0f, v.y, std::sin(a) * 3.0f});
        }
        physics->PhysicsStep(kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) arena.Step();
    std::size_t awake = 0;
    // Tells how much of the pile was still active at the end, which the step time depends on.
    for (Rigidbody* b : arena.boxes) awake += b->IsSleeping() ? 0 : 1;
    state.counters["awakeBoxes"] = static_cast<double>(awake);
}
// The scene changes as it runs, so a fixed 500 steps, 10 simulated seconds, make each repetition
// cover the same stretch from a new arena.
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly(true);

// The worst case: every box awake every step.
void BM_PhysicsStepAllAwake(benchmark::State& state) {
    Arena arena;
    for (auto _ : state) {
        // Waking has to be repeated, as resting boxes may fall asleep again; the loop is part of
        // the measured time.
        for (Rigidbody* b : arena.boxes) b->WakeUp();
        arena.Step();
    }
}
BENCHMARK(BM_PhysicsStepAllAwake)->Unit(benchmark::kMicrosecond)->Iterations(500)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
