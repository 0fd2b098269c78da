/*
 * Keeps one mesh and the list of agents in step with each other. A scene load reads the crowd
 * settings and then tells the surface to bake, which comes back through `SetMesh`. Each frame the
 * agents are prepared, the mesh is advanced in short steps, and the agents then take over the
 * outcome. Agents leave the crowd before a mesh is replaced or dropped.
 */
#include "platform/navigation/NavigationSystem.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/data/ContentDir.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/World.h"

namespace platform {

namespace {
// Points at the system constructed last; a destructor clears it only if it still points at that
// same system.
NavigationSystem* g_navigation = nullptr;
}

NavigationSystem::NavigationSystem() { g_navigation = this; }

NavigationSystem::~NavigationSystem() {
    // Agents keep a pointer back to the system, so those that outlive it must have it cleared.
    for (NavMeshAgent* a : m_agents) a->m_system = nullptr;
    if (g_navigation == this) g_navigation = nullptr;
}

NavigationSystem* NavigationSystem::Find() { return g_navigation; }

void NavigationSystem::OnSceneLoaded() {
    // The content's steering settings, read before the bake that uses them; a bad file fails
    // the load like any bad data.
    std::error_code ec;
    const std::filesystem::path crowdFile = ContentDir() / "navigation" / "CrowdSettings.json";
    if (!ContentDir().empty() && std::filesystem::exists(crowdFile, ec)) {
        std::string error;
        if (!CrowdSettings::Load(crowdFile, m_crowd, error)) throw DataError(error);
    }
    std::vector<NavMeshSurface*> surfaces;
    for (NavMeshSurface* s : World::Current().FindAll<NavMeshSurface>())
        if (s->IsActiveAndEnabled()) surfaces.push_back(s);
    // Without a surface, a mesh left from the previous scene has to go.
    if (surfaces.empty()) {
        ClearMesh();
        return;
    }
    if (surfaces.size() > 1)
        Log::Warning("more than one NavMeshSurface in the scene; \"" + surfaces.front()->Object().Name() +
                     "\" is used");
    // A level without its walkable mesh cannot be played: its load fails like bad data.
    if (!surfaces.front()->Bake())
        throw DataError(fmt::format("the walkable mesh of \"{}\" could not be baked: {}",
                                    surfaces.front()->Object().Name(), surfaces.front()->BakeError()));
}

// Whether an agent had a destination is noted before it leaves the crowd and restored once it has
// joined the new one. An agent that does not end up on the new mesh gets no path request. A null
// mesh also clears the owner.
void NavigationSystem::SetMesh(std::unique_ptr<NavMesh> mesh, const NavMeshSurface* owner) {
    std::vector<std::pair<NavMeshAgent*, bool>> moving;
    for (NavMeshAgent* a : m_agents) {
        moving.emplace_back(a, a->m_hasDestination);
        a->LeaveCrowd();
    }
    m_mesh = std::move(mesh);
    m_owner = m_mesh ? owner : nullptr;
    for (auto [a, hadDestination] : moving) {
        a->JoinCrowd();
        if (hadDestination && a->IsOnNavMesh()) {
            a->m_hasDestination = true;
            a->RequestPath();
        }
    }
}

void NavigationSystem::ReleaseMesh(const NavMeshSurface* owner) {
    if (m_mesh && owner == m_owner) ClearMesh();
}

void NavigationSystem::ClearMesh() {
    for (NavMeshAgent* a : m_agents) a->LeaveCrowd();
    m_mesh.reset();
    m_owner = nullptr;
}

// Registering twice does not list an agent twice, so it is not moved twice per frame.
void NavigationSystem::Register(NavMeshAgent& agent) {
    if (std::find(m_agents.begin(), m_agents.end(), &agent) == m_agents.end()) m_agents.push_back(&agent);
    agent.JoinCrowd();
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
    agent.LeaveCrowd();
    m_agents.erase(std::remove(m_agents.begin(), m_agents.end(), &agent), m_agents.end());
}

void NavigationSystem::AfterUpdate(float dt) {
    if (!m_mesh || m_agents.empty()) return;
    // Nothing below runs component hooks, so the list cannot change while it is walked.
    for (NavMeshAgent* a : m_agents)
        if (a->IsOnNavMesh()) a->BeforeMove();
    // A frame of 0.05 s runs as one step of 1/30 s and one of about 0.0167 s. The small threshold
    // stops rounding leftovers from causing an extra, nearly empty step. `AfterMove` still gets
    // the whole frame time.
    for (float left = dt; left > 1e-6f; left -= kMaxStep) m_mesh->Update(std::min(left, kMaxStep));
    for (NavMeshAgent* a : m_agents)
        if (a->IsOnNavMesh()) a->AfterMove(dt);
}

}  // namespace platform
