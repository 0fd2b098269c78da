#pragma once
#include <string>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

/// Bakes the scene's walkable mesh from the static geometry under its object: every
/// enabled, non-trigger collider without a rigid body, on an active object at or below
/// this one. Boxes are baked exactly; spheres and capsules by the box around them.
/// The navigation system bakes it when its scene has loaded; `Bake()` bakes again (after
/// the level changed). Only the largest connected walkable area is walkable: the tops of
/// obstacles and other patches no agent can walk to are left out.
class NavMeshSurface : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    NavMeshBuildSettings Settings() const;
    void SetSettings(const NavMeshBuildSettings& settings);

    /// Collects the static colliders and bakes; the new mesh replaces the scene's. On
    /// failure (nothing walkable) the scene is left without a mesh and an error is logged.
    bool Bake();
    /// Bakes from the given geometry instead of the colliders.
    bool Bake(const NavMeshGeometry& geometry);
    /// Why the last bake failed; empty after one that worked.
    const std::string& BakeError() const { return m_bakeError; }
    /// The static collider geometry `Bake()` uses.
    NavMeshGeometry CollectGeometry() const;

    void OnDestroy() override;

private:

    float m_AgentRadius = 0.5f;
    float m_AgentHeight = 2.0f;
    float m_MaxClimb = 0.4f;
    float m_MaxSlope = 45.0f;
    float m_CellSize = 0.15f;
    float m_CellHeight = 0.1f;
    int m_MaxCellsPerSide = 2048;
    std::string m_bakeError;
};

}  // namespace platform
