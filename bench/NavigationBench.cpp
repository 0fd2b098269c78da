// Navigation costs: baking a 40 x 40 m arena with 20 box obstacles, and one crowd update
// of a dozen agents crossing it.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>
#include <vector>

#include "platform/engine/Platform.h"
#include "platform/engine/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/World.h"

using namespace platform;

namespace {

/// Floor plus 20 crates on a 5 x 4 grid, each a little different in size and turn.
NavMeshGeometry ArenaWithCrates() {
    // The floor is 1 m thick and centred at y -0.5, so its top lies at y 0, where the agents walk.
    NavMeshGeometry g;
    g.AddBox({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    for (int i = 0; i < 20; ++i) {
        // Column i % 5 spreads x from -14 to 14 and row i / 5 spreads z from -12 to 12. Crate 7 is
        // column 2, row 1, so it stands at (0, -4).
        const float x = -14.0f + 7.0f * static_cast<float>(i % 5);
        const float z = -12.0f + 8.0f * static_cast<float>(i / 5);
        // The scale runs from 1.0 to 1.6. Even the largest footprint, 3.2 x 1.92 m, has a diagonal
        // of about 3.7 m, under the 7 m spacing, so no turn makes crates overlap.
        const float s = 1.0f + 0.1f * static_cast<float>(i % 7);
        // Translate times rotate turns a crate about its own centre; the other order would swing
        // it around the arena's middle.
        const glm::mat4 pose = glm::rotate(glm::translate(glm::mat4(1.0f), {x, 0.75f, z}),
                                           0.3f * static_cast<float>(i), glm::vec3(0.0f, 1.0f, 0.0f));
        g.AddBox(pose, glm::vec3(0.0f), {2.0f * s, 1.5f, 1.2f * s});
    }
    return g;
}

void BM_BakeArena(benchmark::State& state) {
    const NavMeshGeometry g = ArenaWithCrates();
    const NavMeshBuildSettings settings;
    int polys = 0;
    // Both the build and the creation of the mesh from its tile are timed, and so is freeing them
    // at the end of the pass.
    for (auto _ : state) {
        NavMeshBuilder::Result r = NavMeshBuilder::Build(g, settings);
        std::string error;
        std::unique_ptr<NavMesh> mesh = NavMesh::Create(r.tile, error);
        if (!mesh) state.SkipWithError(error.c_str());
        polys = r.polygonCount;
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polys;
    state.SetLabel("40x40 m, 20 boxes, cell 0.15 m");
}
BENCHMARK(BM_BakeArena)->Unit(benchmark::kMillisecond);

void BM_CrowdUpdate12(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Warning);
    Engine engine;
    Random::Seed(7);
    InstallPlatform(engine);
    World& world = engine.GetWorld();
    // The level is baked before the agents are created and sent off.
    world.CreateObject("Level").AddComponent<NavMeshSurface>().Bake(ArenaWithCrates());
    NavigationSystem* system = engine.FindSystem<NavigationSystem>();

    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> ends;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = world.CreateObject("agent");
        // Agents start on alternating sides and head for the point mirrored through the origin, so
        // their straight lines all meet in the middle. Agent 0 goes from (-17, -16) to (17, 16).
        const float z = -16.0f + 3.0f * static_cast<float>(i);
        o.GetTransform().SetPosition({(i % 2) ? 17.0f : -17.0f, 0.0f, z});
        agents.push_back(&o.AddComponent<NavMeshAgent>());
        ends.push_back({(i % 2) ? -17.0f : 17.0f, 0.0f, -z});
    }
    for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(ends[i]);
    for (int i = 0; i < 30; ++i) system->AfterUpdate(1.0f / 60.0f);  // paths found, under way

    for (auto _ : state) {
        // Calling the system directly leaves the rest of an engine frame out of the measurement.
        system->AfterUpdate(1.0f / 60.0f);
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (!agents[i]->HasPath() && !agents[i]->PathPending()) {
                // Negating the end sends a finished agent back to where it started, so the crowd
                // keeps moving however many passes run.
                ends[i] = {-ends[i].x, 0.0f, -ends[i].z};
                agents[i]->SetDestination(ends[i]);
            }
    }
    int moving = 0;
    for (const NavMeshAgent* a : agents) moving += a->HasPath() || a->PathPending() ? 1 : 0;
    state.counters["moving"] = moving;
    state.SetLabel("12 agents crossing the arena, 1/60 s");
}
BENCHMARK(BM_CrowdUpdate12)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
