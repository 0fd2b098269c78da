#pragma once
#include <glm/glm.hpp>

#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"

namespace navtest {

/// A 20 x 20 m floor whose top is at y = 0, optionally with a wall across the middle
/// (x in [-0.5, 0.5], z in [-6, 6], 2 m high).
inline platform::NavMeshGeometry Arena(bool wall) {
    platform::NavMeshGeometry g;
    g.AddBox({0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
    if (wall) g.AddBox({0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 12.0f});
    return g;
}

inline platform::NavMeshSurface& BakeArena(test::SceneTestContext& ctx, const platform::NavMeshGeometry& g) {
    auto& surface = ctx.World().CreateObject("Level").AddComponent<platform::NavMeshSurface>();
    surface.Bake(g);
    return surface;
}

inline platform::NavMeshAgent& MakeAgent(test::SceneTestContext& ctx, const char* name, const glm::vec3& at,
                                         float radius = 0.5f) {
    platform::SceneObject& o = ctx.World().CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& agent = o.AddComponent<platform::NavMeshAgent>();
    agent.SetRadius(radius);
    return agent;
}

inline glm::vec3 PositionOf(const platform::NavMeshAgent& a) { return a.GetTransform().Position(); }

inline float FlatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

/// Steps until the agent has neither a path nor a pending one, at most `seconds`.
inline bool StepUntilArrived(test::SceneTestContext& ctx, const platform::NavMeshAgent& a, float seconds) {
    const int frames = static_cast<int>(seconds / ctx.Dt());
    for (int i = 0; i < frames; ++i) {
        ctx.Step();
        if (!a.HasPath() && !a.PathPending()) return true;
    }
    return false;
}

}  // namespace navtest
