#pragma once
#include <memory>
#include <vector>

#include "platform/engine/EngineSystem.h"
#include "platform/navigation/NavMesh.h"

namespace platform {

class NavMeshAgent;
class NavMeshSurface;

/// Owns the scene's walkable mesh and the crowd on it, and moves every enabled agent once
/// per frame. At each scene load it bakes the scene's `NavMeshSurface`; a scene without one
/// has no mesh, and its agents stay put and report no path.
class NavigationSystem : public EngineSystem {
public:
    /// Longest crowd step; longer frames are moved in several steps.
    static constexpr float kMaxStep = 1.0f / 30.0f;

    NavigationSystem();
    ~NavigationSystem() override;

    /// The running engine's navigation system, or null.
    static NavigationSystem* Find();

    void OnSceneLoaded() override;
    void AfterUpdate(float dt) override;

    /// Installs a freshly baked mesh (made from `owner`); agents move over to it, keeping
    /// their destinations.
    void SetMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface* owner);
    /// Drops the mesh if `owner` made it.
    void ReleaseMesh(const NavMeshSurface* owner);
    NavMesh* Mesh() const { return m_mesh.get(); }
    /// How agents steer on the meshes baked from now on: the content's
    /// `navigation/CrowdSettings.json`, read at each scene load (defaults without one).
    const CrowdSettings& Crowd() const { return m_crowd; }
    void SetCrowd(const CrowdSettings& crowd) { m_crowd = crowd; }
    const NavMeshSurface* MeshOwner() const { return m_owner; }

    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    const std::vector<NavMeshAgent*>& Agents() const { return m_agents; }

private:
    void ClearMesh();

    std::unique_ptr<NavMesh> m_mesh;
    CrowdSettings m_crowd;
    const NavMeshSurface* m_owner = nullptr;
    std::vector<NavMeshAgent*> m_agents;  // enabled agents, in order of enabling
};

}  // namespace platform
