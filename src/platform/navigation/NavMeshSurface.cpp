/*
 * Turns the colliders under an object into boxes, has `NavMeshBuilder` bake them and hands the
 * loaded mesh to the navigation system. The surface itself keeps only its settings and the last
 * error. The system owns the mesh and remembers the surface as its owner, which is how `OnDestroy`
 * can withdraw it.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"

namespace platform {

// `Bake` has two overloads, so the cast is needed to pick the one without arguments.
void NavMeshSurface::Register(TypeRegistry& registry) {
    registry.Component<NavMeshSurface>("NavMeshSurface")
        .Field("m_AgentRadius", &NavMeshSurface::m_AgentRadius)
        .Field("m_AgentHeight", &NavMeshSurface::m_AgentHeight)
        .Field("m_MaxClimb", &NavMeshSurface::m_MaxClimb)
        .Field("m_MaxSlope", &NavMeshSurface::m_MaxSlope)
        .Field("m_CellSize", &NavMeshSurface::m_CellSize)
        .Field("m_CellHeight", &NavMeshSurface::m_CellHeight)
        .Field("m_MaxCellsPerSide", &NavMeshSurface::m_MaxCellsPerSide, FieldLimit::Range(1, 16384))
        .Method("Bake", static_cast<bool (NavMeshSurface::*)()>(&NavMeshSurface::Bake));
}

// Settings are copied field by field, so a new one has to be added here, in `SetSettings` and in
// `Register`.
NavMeshBuildSettings NavMeshSurface::Settings() const {
    NavMeshBuildSettings s;
    s.agentRadius = m_AgentRadius;
    s.agentHeight = m_AgentHeight;
    s.maxClimb = m_MaxClimb;
    s.maxSlope = m_MaxSlope;
    s.cellSize = m_CellSize;
    s.cellHeight = m_CellHeight;
    s.maxCellsPerSide = m_MaxCellsPerSide;
    return s;
}

// Takes effect at the next bake; the current mesh stays as it is.
void NavMeshSurface::SetSettings(const NavMeshBuildSettings& s) {
    m_AgentRadius = s.agentRadius;
    m_AgentHeight = s.agentHeight;
    m_MaxClimb = s.maxClimb;
    m_MaxSlope = s.maxSlope;
    m_CellSize = s.cellSize;
    m_CellHeight = s.cellHeight;
    m_MaxCellsPerSide = s.maxCellsPerSide;
}

bool NavMeshSurface::Bake() { return Bake(CollectGeometry()); }

bool NavMeshSurface::Bake(const NavMeshGeometry& geometry) {
    NavigationSystem* system = NavigationSystem::Find();
    if (!system) {
        m_bakeError = "no navigation system is running";
        Log::Error("NavMeshSurface on \"" + Object().Name() + "\": " + m_bakeError);
        return false;
    }
    NavMeshBuilder::Result built = NavMeshBuilder::Build(geometry, Settings());
    std::string error = built.error;
    std::unique_ptr<NavMesh> mesh;
    // Loading is tried only after a build without error and uses the same string, so one check on
    // `mesh` covers both steps.
    if (error.empty()) mesh = NavMesh::Create(built.tile, error, system->Crowd());
    m_bakeError = mesh ? std::string() : error;
    if (!mesh) {
        Log::Error("NavMeshSurface on \"" + Object().Name() + "\": bake failed: " + error);
        // Passing the current owner drops the mesh whichever surface baked it, so no outdated mesh
        // outlives a failed bake.
        system->ReleaseMesh(system->MeshOwner());
        return false;
    }
    system->SetMesh(std::move(mesh), this);
    return true;
}

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
    NavMeshGeometry geometry;
    for (const Collider* c : Object().GetComponentsInChildren<Collider>()) {
        if (!c->IsActiveAndEnabled() || c->IsTrigger() || !c->IsStatic()) continue;
        const Transform& t = c->GetTransform();
        const ColliderGeometry g = c->Geometry(t.LossyScale());
        // The scale is already handed to `Geometry`, so the pose carries only position and
        // rotation; adding it here would apply it twice.
        const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
        glm::vec3 half = g.halfExtents;
        if (g.kind == ColliderGeometry::Kind::Sphere) {
            half = glm::vec3(g.radius);
        } else if (g.kind == ColliderGeometry::Kind::Capsule) {
            half = glm::vec3(g.radius);
            // A capsule reaches its radius beyond the half height along its own axis: radius 0.5
            // and half height 1 give a half size of 1.5 there and a box of 1 x 3 x 1. The clamp
            // keeps the index within the vector.
            half[std::clamp(g.direction, 0, 2)] += g.halfHeight;
        }
        geometry.AddBox(pose, g.center, half * 2.0f);
    }
    return geometry;
}

// The system may already be gone, and it ignores the call when another surface's mesh has taken
// over.
void NavMeshSurface::OnDestroy() {
    if (NavigationSystem* system = NavigationSystem::Find()) system->ReleaseMesh(this);
}

}  // namespace platform
