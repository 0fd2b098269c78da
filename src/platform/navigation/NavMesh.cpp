#include "platform/navigation/NavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourObstacleAvoidance.h>

#include "platform/navigation/NavMeshFlags.h"

namespace platform {
namespace {

constexpr int kQueryNodes = 2048;
constexpr int kMaxPathCorners = 256;
// A teleport within this distance walks over the mesh and keeps the agent's path.
constexpr float kMaxHop = 1.0f;
constexpr float kHopTolerance = 1e-3f;

const float* Ptr(const glm::vec3& v) { return &v.x; }
glm::vec3 Vec(const float* p) { return {p[0], p[1], p[2]}; }

struct DetourDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};
template <class T>
using DetourPtr = std::unique_ptr<T, DetourDeleter>;

}  // namespace

struct NavMesh::Impl {
    DetourPtr<dtNavMesh> mesh;
    DetourPtr<dtNavMeshQuery> query;
    DetourPtr<dtCrowd> crowd;
    dtQueryFilter filter;
    CrowdSettings settings;
    glm::vec3 bmin{0.0f};
    glm::vec3 bmax{0.0f};

    dtCrowdAgent* Agent(int i) const { return i >= 0 ? crowd->getEditableAgent(i) : nullptr; }

    dtPolyRef Nearest(const glm::vec3& p, const glm::vec3& ext, glm::vec3& out) const {
        dtPolyRef ref = 0;
        float pt[3];
        if (dtStatusFailed(query->findNearestPoly(Ptr(p), Ptr(ext), &filter, &ref, pt)) || !ref) return 0;
        out = Vec(pt);
        return ref;
    }
    dtPolyRef NearestAnywhere(const glm::vec3& p, glm::vec3& out) const {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return 0;
        // Searched from the point moved inside the mesh's bounds, so the boxes searched
        // never grow past the mesh however far away the point is: a point far outside
        // finds the mesh's nearest edge at the cost of a point on the edge.
        const glm::vec3 q = glm::clamp(p, bmin, bmax);
        const glm::vec3 near{2.0f, 4.0f, 2.0f};
        dtPolyRef ref = Nearest(q, near, out);
        if (!ref) {
            // Far from walkable ground: a box around the point that reaches over the whole mesh.
            const glm::vec3 reach = glm::max(glm::abs(q - bmin), glm::abs(q - bmax)) + glm::vec3(1.0f);
            return Nearest(q, reach, out);
        }
        // A hit further away than the box reaches sideways may have a nearer point just
        // outside the box; search the box that holds every point at that distance.
        const float d = glm::distance(q, out);
        if (d > near.x) {
            glm::vec3 better;
            if (dtPolyRef r = Nearest(q, {d, std::max(near.y, d), d}, better)) {
                out = better;
                ref = r;
            }
        }
        return ref;
    }

    /// True when the coming crowd step gives the agent a desired speed and velocity of zero,
    /// so that its avoidance could only answer a standstill.
    static bool StandsStill(const dtCrowdAgent& ag) {
        switch (ag.targetState) {
            case DT_CROWDAGENT_TARGET_NONE:
                // No steering runs: it keeps the speed and velocity it was left with.
                return ag.desiredSpeed == 0.0f && ag.dvel[0] == 0.0f && ag.dvel[1] == 0.0f && ag.dvel[2] == 0.0f;
            case DT_CROWDAGENT_TARGET_VALID:
            case DT_CROWDAGENT_TARGET_REQUESTING:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
                // Steering sets the desired speed to the top speed and clamps to it.
                return ag.params.maxSpeed == 0.0f;
            default:
                return false;
        }
    }

    /// Walks an agent on a path a short way over the mesh to `p`, keeping the rest of its
    /// path, and halts it there. False when it has no path or the walk does not end at `p`
    /// (a wall in between, a point off the mesh, too far); its corridor may then have moved
    /// part of the way, and the caller warps it.
    bool Hop(dtCrowdAgent& ag, const glm::vec3& p, glm::vec3& placed) const {
        if (!ag.active || ag.state != DT_CROWDAGENT_STATE_WALKING) return false;
        switch (ag.targetState) {
            case DT_CROWDAGENT_TARGET_VALID:
            case DT_CROWDAGENT_TARGET_REQUESTING:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
            case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH: break;
            default: return false;
        }
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        const float* from = ag.corridor.getPos();
        if (dtVdist2DSqr(from, Ptr(p)) > kMaxHop * kMaxHop || std::abs(from[1] - p.y) > kMaxHop) return false;
        if (!ag.corridor.movePosition(Ptr(p), query.get(), &filter)) return false;
        if (dtVdist2DSqr(ag.corridor.getPos(), Ptr(p)) > kHopTolerance * kHopTolerance) return false;
        placed = Vec(ag.corridor.getPos());
        dtVcopy(ag.npos, ag.corridor.getPos());
        dtVset(ag.vel, 0, 0, 0);
        dtVset(ag.nvel, 0, 0, 0);
        dtVset(ag.dvel, 0, 0, 0);
        dtVset(ag.disp, 0, 0, 0);
        ag.desiredSpeed = 0.0f;
        ag.ncorners = 0;
        ag.nneis = 0;
        return true;
    }

    /// Standing where the last step left it with nothing to do: no target, no motion, a path
    /// cut down to the polygon it stands on, and walls gathered close enough that the step
    /// would not gather them again. A step moves such an agent only when another pushes it.
    static bool Settled(const dtCrowdAgent& ag) {
        if (ag.targetState != DT_CROWDAGENT_TARGET_NONE || !StandsStill(ag) || ag.partial) return false;
        if (ag.vel[0] != 0.0f || ag.vel[1] != 0.0f || ag.vel[2] != 0.0f) return false;
        if (ag.nvel[0] != 0.0f || ag.nvel[1] != 0.0f || ag.nvel[2] != 0.0f) return false;
        const dtPathCorridor& c = ag.corridor;
        if (c.getPathCount() != 1) return false;
        const float* p = c.getPos();
        const float* t = c.getTarget();
        if (p[0] != ag.npos[0] || p[1] != ag.npos[1] || p[2] != ag.npos[2] || t[0] != p[0] || t[1] != p[1] || t[2] != p[2])
            return false;
        // A boundary never gathered (or dropped) has its centre at infinity.
        const float reach = ag.params.collisionQueryRange * 0.25f;
        return dtVdist2DSqr(ag.npos, ag.boundary.getCenter()) <= reach * reach;
    }

    /// How far beyond its radius an agent can reach during a step of `dt`: its speed after a
    /// full step of acceleration, plus four rounds of being pushed out of overlaps (each
    /// under half of two radii, `widest` being the widest radius in the crowd).
    static float Reach(const dtCrowdAgent& ag, float widest, float dt) {
        const float speed = dtVlen(ag.vel) + std::max(ag.params.maxAcceleration, 0.0f) * dt;
        const float pushed = 4.0f * std::max(0.5f * (ag.params.radius + widest), 0.01f * dtVlen(ag.dvel));
        return ag.params.radius + speed * dt + pushed + 0.01f;
    }

    dtCrowdAgentParams ToDetour(const NavAgentParams& p) const {
        dtCrowdAgentParams d;
        std::memset(&d, 0, sizeof(d));
        d.radius = std::clamp(p.radius, 0.01f, kMaxAgentRadius);
        d.height = std::max(p.height, 0.01f);
        d.maxSpeed = std::max(p.maxSpeed, 0.0f);
        d.maxAcceleration = std::max(p.maxAcceleration, 0.0f);
        d.collisionQueryRange = d.radius * settings.collisionQueryRadii;
        d.pathOptimizationRange = d.radius * 30.0f;  // unused: no visibility shortcuts
        d.separationWeight = settings.separationWeight;
        // No visibility shortcuts: each was a ray cast the whole optimisation range ahead,
        // every agent, every step, and in an arena of shelves one that long almost never runs
        // free, so the corridor kept its course anyway. The topology pass (twice a second)
        // still straightens a corridor that pushes and avoidance have bent.
        d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_TOPO;
        if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        d.obstacleAvoidanceType = 0;
        d.queryFilterType = 0;
        return d;
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Create(const std::vector<unsigned char>& tile, std::string& error,
                                         const CrowdSettings& crowd) {
    auto impl = std::make_unique<Impl>();
    impl->settings = crowd;
    if (tile.empty()) {
        error = "empty navigation tile";
        return nullptr;
    }
    impl->mesh.reset(dtAllocNavMesh());
    impl->query.reset(dtAllocNavMeshQuery());
    impl->crowd.reset(dtAllocCrowd());
    if (!impl->mesh || !impl->query || !impl->crowd) {
        error = "out of memory";
        return nullptr;
    }
    // The mesh owns (and frees) the copy it is given.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tile.size()), DT_ALLOC_PERM));
    std::memcpy(data, tile.data(), tile.size());
    if (dtStatusFailed(impl->mesh->init(data, static_cast<int>(tile.size()), DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "the navigation tile does not load";
        return nullptr;
    }
    if (dtStatusFailed(impl->query->init(impl->mesh.get(), kQueryNodes)) ||
        !impl->crowd->init(kMaxAgents, kMaxAgentRadius, impl->mesh.get())) {
        error = "the navigation queries do not start";
        return nullptr;
    }
    impl->filter.setIncludeFlags(kNavFlagWalk);
    impl->filter.setExcludeFlags(0);
    *impl->crowd->getEditableFilter(0) = impl->filter;

    dtObstacleAvoidanceParams avoid = *impl->crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = crowd.velocityBias;
    avoid.adaptiveDivs = static_cast<unsigned char>(std::clamp(crowd.adaptiveDivisions, 1, DT_MAX_PATTERN_DIVS));
    avoid.adaptiveRings = static_cast<unsigned char>(std::clamp(crowd.adaptiveRings, 1, DT_MAX_PATTERN_RINGS));
    avoid.adaptiveDepth = static_cast<unsigned char>(std::clamp(crowd.adaptiveDepth, 1, 8));
    impl->crowd->setObstacleAvoidanceParams(0, &avoid);

    const dtMeshTile* t = static_cast<const dtNavMesh*>(impl->mesh.get())->getTile(0);
    if (!t || !t->header) {
        error = "the navigation tile is empty";
        return nullptr;
    }
    impl->bmin = Vec(t->header->bmin);
    impl->bmax = Vec(t->header->bmax);
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::NearestPoint(const glm::vec3& position, glm::vec3& out) const {
    return m_impl->NearestAnywhere(position, out) != 0;
}

bool NavMesh::NearestPoint(const glm::vec3& position, const glm::vec3& halfExtents, glm::vec3& out) const {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return false;
    // No box wider than the mesh itself: a search beyond it finds nothing more.
    const glm::vec3 widest = m_impl->bmax - m_impl->bmin + glm::vec3(1.0f);
    const glm::vec3 extents = glm::clamp(halfExtents, glm::vec3(0.0f), widest);
    return m_impl->Nearest(position, extents, out) != 0;
}

glm::vec3 NavMesh::BoundsMin() const { return m_impl->bmin; }
glm::vec3 NavMesh::BoundsMax() const { return m_impl->bmax; }

int NavMesh::AddAgent(const glm::vec3& position, const NavAgentParams& params) {
    glm::vec3 placed;
    if (!m_impl->NearestAnywhere(position, placed)) return -1;
    const dtCrowdAgentParams p = m_impl->ToDetour(params);
    return m_impl->crowd->addAgent(Ptr(placed), &p);
}

void NavMesh::RemoveAgent(int agent) {
    if (m_impl->Agent(agent)) m_impl->crowd->removeAgent(agent);
}

void NavMesh::SetAgentParams(int agent, const NavAgentParams& params) {
    if (!m_impl->Agent(agent)) return;
    const dtCrowdAgentParams p = m_impl->ToDetour(params);
    m_impl->crowd->updateAgentParameters(agent, &p);
}

bool NavMesh::RequestTarget(int agent, const glm::vec3& target, glm::vec3& snapped) {
    if (!m_impl->Agent(agent)) return false;
    const dtPolyRef ref = m_impl->NearestAnywhere(target, snapped);
    return ref && m_impl->crowd->requestMoveTarget(agent, ref, Ptr(snapped));
}

void NavMesh::Halt(int agent) {
    dtCrowdAgent* ag = m_impl->Agent(agent);
    if (!ag) return;
    // Resetting the target only stops the steering; the speed it had would carry it on.
    m_impl->crowd->resetMoveTarget(agent);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    ag->desiredSpeed = 0.0f;
    ag->ncorners = 0;
}

void NavMesh::SetVelocity(int agent, const glm::vec3& velocity) {
    dtCrowdAgent* ag = m_impl->Agent(agent);
    if (!ag) return;
    dtVcopy(ag->vel, Ptr(velocity));
    dtVcopy(ag->nvel, Ptr(velocity));
    dtVcopy(ag->dvel, Ptr(velocity));
}

bool NavMesh::Warp(int agent, const glm::vec3& position, glm::vec3& placed) {
    dtCrowdAgent* ag = m_impl->Agent(agent);
    if (!ag) return false;
    const dtPolyRef ref = m_impl->NearestAnywhere(position, placed);
    if (!ref) return false;
    m_impl->crowd->resetMoveTarget(agent);
    ag->corridor.reset(ref, Ptr(placed));
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0.0f;
    dtVcopy(ag->npos, Ptr(placed));
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->disp, 0, 0, 0);
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    return true;
}

bool NavMesh::Teleport(int agent, const glm::vec3& position, glm::vec3& placed, bool& keptPath) {
    keptPath = false;
    dtCrowdAgent* ag = m_impl->Agent(agent);
    if (!ag) return false;
    if (m_impl->Hop(*ag, position, placed)) {
        keptPath = true;
        return true;
    }
    return Warp(agent, position, placed);
}

void NavMesh::Update(float dt) {
    if (dt <= 0.0f) return;
    dtCrowd& crowd = *m_impl->crowd;
    const int capacity = std::min(crowd.getAgentCount(), kMaxAgents);
    dtCrowdAgent* active[kMaxAgents];
    float reach[kMaxAgents];
    int activeCount = 0;
    float widest = 0.0f;
    for (int i = 0; i < capacity; ++i) {
        dtCrowdAgent* ag = crowd.getEditableAgent(i);
        if (!ag || !ag->active) continue;
        active[activeCount++] = ag;
        widest = std::max(widest, ag->params.radius);
    }
    for (int i = 0; i < activeCount; ++i) reach[i] = Impl::Reach(*active[i], widest, dt);
    // Whether no other agent can come within touching distance of agent `i` this step.
    auto untouched = [&](int i) {
        for (int j = 0; j < activeCount; ++j) {
            const float apart = active[i]->params.radius + reach[j];
            if (j != i && dtVdist2DSqr(active[i]->npos, active[j]->npos) <= apart * apart) return false;
        }
        return true;
    };

    // An agent with no speed to give this step (arrived, halted or stopped) can only keep
    // standing: avoidance sampling would try every candidate velocity against every wall and
    // neighbour to pick the zero it must pick anyway. It sits out the sampling for this step
    // and takes its (zero) desired velocity; it still pushes and is pushed by the others.
    // One that has settled where it stands (no target, no motion, its surroundings known)
    // and that no other agent can touch this step sits out the whole step: the step would
    // leave it exactly as it is, and the others still see it where it stands.
    dtCrowdAgent* standing[kMaxAgents];
    int standingCount = 0;
    dtCrowdAgent* resting[kMaxAgents];
    int restingCount = 0;
    for (int i = 0; i < activeCount; ++i) {
        dtCrowdAgent* ag = active[i];
        if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
        if (Impl::Settled(*ag) && untouched(i)) {
            ag->state = DT_CROWDAGENT_STATE_INVALID;
            // What the step would have done to it: time since its last plan runs on, and a
            // standstill is a velocity of exactly zero.
            ag->targetReplanTime += dt;
            dtVset(ag->vel, 0, 0, 0);
            resting[restingCount++] = ag;
        } else if ((ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE) && Impl::StandsStill(*ag)) {
            ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
            standing[standingCount++] = ag;
        }
    }
    crowd.update(dt, nullptr);
    for (int k = 0; k < standingCount; ++k) standing[k]->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    for (int k = 0; k < restingCount; ++k) resting[k]->state = DT_CROWDAGENT_STATE_WALKING;
}

NavAgentStatus NavMesh::AgentStatus(int agent) const {
    NavAgentStatus s;
    const dtCrowdAgent* ag = m_impl->Agent(agent);
    if (!ag || !ag->active) return s;
    s.position = Vec(ag->npos);
    s.velocity = Vec(ag->vel);
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_NONE: s.path = NavPathState::None; break;
        case DT_CROWDAGENT_TARGET_FAILED: s.path = NavPathState::Failed; break;
        case DT_CROWDAGENT_TARGET_VALID: s.path = NavPathState::Valid; break;
        case DT_CROWDAGENT_TARGET_VELOCITY: s.path = NavPathState::Velocity; break;
        default: s.path = NavPathState::Pending; break;
    }
    s.partial = ag->partial;
    s.pathEnd = Vec(ag->corridor.getTarget());
    s.corners = ag->ncorners;
    glm::vec3 from = s.position;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c = Vec(&ag->cornerVerts[i * 3]);
        s.cornerDistance += glm::distance(from, c);
        from = c;
    }
    s.lastCornerIsEnd = ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    return s;
}

float NavMesh::PathLength(int agent) const {
    dtCrowdAgent* ag = m_impl->Agent(agent);
    if (!ag || !ag->active) return 0.0f;
    std::vector<float> verts(kMaxPathCorners * 3);
    std::vector<unsigned char> flags(kMaxPathCorners);
    std::vector<dtPolyRef> polys(kMaxPathCorners);
    const int n = ag->corridor.findCorners(verts.data(), flags.data(), polys.data(), kMaxPathCorners,
                                           m_impl->query.get(), &m_impl->filter);
    float length = 0.0f;
    glm::vec3 from = Vec(ag->npos);
    for (int i = 0; i < n; ++i) {
        const glm::vec3 c = Vec(&verts[static_cast<std::size_t>(i) * 3]);
        length += glm::distance(from, c);
        from = c;
    }
    if (n == 0 || !(flags[static_cast<std::size_t>(n - 1)] & DT_STRAIGHTPATH_END))
        length += glm::distance(from, Vec(ag->corridor.getTarget()));
    return length;
}

}  // namespace platform
