/*
 * Couples a scene object to one agent in the navigation mesh's crowd and keeps the two in step.
 * Before a crowd step, BeforeMove carries outside changes into the crowd: a moved transform, an
 * overridden velocity, changed parameters. After it, AfterMove copies the result back to the
 * transform, then decides whether the agent has arrived, is stuck or needs a new path. Both use
 * the crowd index unchecked, so JoinCrowd must have succeeded first. The transform's version
 * number, recorded after the agent's own writes, tells those writes from moves made by other code.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/SceneObject.h"

namespace platform {
namespace {
// Progress is measured as the straight distance from where the window began, so an agent that
// circles back to its start within a second counts as stuck however far it walked.
constexpr float kStuckWindow = 1.0f;    // seconds
constexpr float kStuckProgress = 0.3f;  // metres per window
constexpr float kTeleportDistance = 1e-4f;
}  // namespace

void NavMeshAgent::Register(TypeRegistry& registry) {
    registry.Component<NavMeshAgent>("NavMeshAgent")
        .Field("m_Speed", &NavMeshAgent::m_Speed)
        .Field("m_AngularSpeed", &NavMeshAgent::m_AngularSpeed)
        .Field("m_Acceleration", &NavMeshAgent::m_Acceleration)
        .Field("m_StoppingDistance", &NavMeshAgent::m_StoppingDistance)
        .Field("m_Radius", &NavMeshAgent::m_Radius, FieldLimit::WorldExtent())
        .Field("m_Height", &NavMeshAgent::m_Height, FieldLimit::WorldExtent());
}

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    m_system = NavigationSystem::Find();
    if (m_system) m_system->Register(*this);
}

void NavMeshAgent::OnDisable() {
    // LeaveCrowd reaches the mesh through m_system, so the pointer is cleared only after
    // unregistering.
    if (m_system) m_system->Unregister(*this);
    m_system = nullptr;
}

void NavMeshAgent::JoinCrowd() {
    NavMesh* mesh = m_system ? m_system->Mesh() : nullptr;
    // A non-negative index means the agent already holds a crowd slot; adding it again would lose
    // track of that slot.
    if (!mesh || m_crowdIndex >= 0) return;
    m_crowdIndex = mesh->AddAgent(GetTransform().Position(), {m_Radius, m_Height, m_isStopped ? 0.0f : m_Speed, m_Acceleration});
    if (m_crowdIndex < 0) {
        Log::Error("NavMeshAgent on \"" + Object().Name() + "\": no room in the crowd or nowhere to stand");
        return;
    }
    m_hasDestination = false;
    m_warnedOffMesh = false;
    m_paramsDirty = false;
    m_velocityOverride = false;
    m_overrideActive = false;
    // The crowd may place the agent away from the object's position, so the object is moved to
    // match.
    WriteTransform(mesh->AgentStatus(m_crowdIndex).position);
}

void NavMeshAgent::LeaveCrowd() {
    if (m_crowdIndex >= 0 && m_system && m_system->Mesh()) m_system->Mesh()->RemoveAgent(m_crowdIndex);
    m_crowdIndex = -1;
    m_hasDestination = false;
    m_finalApproach = false;
    m_velocityOverride = false;
    m_overrideActive = false;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!IsActiveAndEnabled()) return false;
    if (m_crowdIndex < 0) {
        // One warning per stay off the mesh: the flag is reset only when JoinCrowd succeeds.
        if (!m_warnedOffMesh)
            Log::Warning("NavMeshAgent on \"" + Object().Name() + "\": no walkable mesh here, destination ignored");
        m_warnedOffMesh = true;
        return false;
    }
    glm::vec3 snapped;
    if (!m_system->Mesh()->RequestTarget(m_crowdIndex, target, snapped)) return false;
    // The snapped point is kept, not the requested one, so distances and later path requests refer
    // to a place on the mesh. m_destinationSet stays true after arrival, which lets Destination go
    // on answering with this point.
    m_destination = snapped;
    m_destinationSet = true;
    m_hasDestination = true;
    m_progressTime = 0.0f;
    m_progressOrigin = GetTransform().Position();
    return true;
}

glm::vec3 NavMeshAgent::Destination() const { return m_destinationSet ? m_destination : GetTransform().Position(); }

void NavMeshAgent::SetSpeed(float speed) {
    m_Speed = speed;
    m_paramsDirty = true;
}

void NavMeshAgent::SetAcceleration(float acceleration) {
    m_Acceleration = acceleration;
    m_paramsDirty = true;
}

void NavMeshAgent::SetRadius(float radius) {
    m_Radius = radius;
    m_paramsDirty = true;
}

void NavMeshAgent::SetHeight(float height) {
    m_Height = height;
    m_paramsDirty = true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    if (stopped == m_isStopped) return;
    m_isStopped = stopped;
    // The stuck timer restarts so that time spent standing is not held against the agent once it
    // resumes.
    m_progressTime = 0.0f;
    m_progressOrigin = GetTransform().Position();
    if (m_crowdIndex < 0) return;
    // A stopped agent keeps its path with a top speed of zero, so resuming carries on.
    ApplyParams();
    if (stopped) {
        m_velocityOverride = false;
        m_system->Mesh()->SetVelocity(m_crowdIndex, glm::vec3(0.0f));
    }
}

// Rebuilds the full parameter set from the current flags, so callers must change m_isStopped,
// m_overrideActive or m_finalApproach before calling. Outside the crowd, clearing the dirty flag
// loses nothing, because JoinCrowd passes the current fields itself.
void NavMeshAgent::ApplyParams() {
    m_paramsDirty = false;
    if (m_crowdIndex < 0) return;
    NavAgentParams p{m_Radius, m_Height, m_isStopped ? 0.0f : m_Speed, m_overrideActive ? 0.0f : m_Acceleration,
                     !m_finalApproach};
    m_system->Mesh()->SetAgentParams(m_crowdIndex, p);
}

glm::vec3 NavMeshAgent::Velocity() const {
    if (m_crowdIndex < 0) return glm::vec3(0.0f);
    // Until the next step consumes an override, callers read back the velocity they set.
    if (m_velocityOverride) return m_overrideVelocity;
    return m_system->Mesh()->AgentStatus(m_crowdIndex).velocity;
}

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
    if (m_crowdIndex < 0) return;
    m_velocityOverride = true;
    m_overrideVelocity = velocity;
    m_system->Mesh()->SetVelocity(m_crowdIndex, velocity);
}

bool NavMeshAgent::PathPending() const {
    return m_hasDestination && m_crowdIndex >= 0 &&
           m_system->Mesh()->AgentStatus(m_crowdIndex).path == NavPathState::Pending;
}

bool NavMeshAgent::HasPath() const {
    return m_hasDestination && m_crowdIndex >= 0 &&
           m_system->Mesh()->AgentStatus(m_crowdIndex).path == NavPathState::Valid;
}

float NavMeshAgent::RemainingDistance() const {
    if (!m_hasDestination || m_crowdIndex < 0) return 0.0f;
    const NavMesh& mesh = *m_system->Mesh();
    if (mesh.AgentStatus(m_crowdIndex).path != NavPathState::Valid)
        return glm::distance(GetTransform().Position(), m_destination);
    return mesh.PathLength(m_crowdIndex);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (m_crowdIndex < 0) return false;
    glm::vec3 placed;
    bool keptPath = false;
    if (!m_system->Mesh()->Teleport(m_crowdIndex, position, placed, keptPath)) return false;
    // The transform is written first because RequestPath takes its progress origin from it.
    WriteTransform(placed);
    if (m_hasDestination && !keptPath) {
        RequestPath();
    } else {
        m_progressTime = 0.0f;
        m_progressOrigin = placed;
    }
    return true;
}

void NavMeshAgent::RequestPath() {
    glm::vec3 snapped;
    // A refused request ends the journey. Otherwise the timer restarts below, giving the new path
    // a full window before it is judged.
    if (!m_system->Mesh()->RequestTarget(m_crowdIndex, m_destination, snapped)) m_hasDestination = false;
    m_progressTime = 0.0f;
    m_progressOrigin = GetTransform().Position();
}

void NavMeshAgent::Arrive() {
    m_system->Mesh()->Halt(m_crowdIndex);
    if (m_finalApproach) {
        m_finalApproach = false;
        ApplyParams();
    }
    m_hasDestination = false;
    m_progressTime = 0.0f;
}

void NavMeshAgent::WriteTransform(const glm::vec3& position) {
    Transform& t = GetTransform();
    t.SetPosition(position);
    // Recording the version keeps BeforeMove from taking this write for a move made by other code.
    m_writtenVersion = t.Version();
}

void NavMeshAgent::BeforeMove() {
    Transform& t = GetTransform();
    if (t.Version() != m_writtenVersion) {
        // Moved by code since the last step: follow it there.
        const glm::vec3 at = m_system->Mesh()->AgentStatus(m_crowdIndex).position;
        const glm::vec3 p = t.Position();
        m_writtenVersion = t.Version();
        // A new version alone does not prove a move, so positions are compared too, horizontally
        // and in height.
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(p.x, p.z)) > kTeleportDistance ||
            std::abs(at.y - p.y) > kTeleportDistance)
            Warp(p);
    }
    if (m_velocityOverride) {
        // This frame moves at the given velocity: no acceleration may change it.
        m_velocityOverride = false;
        // Set before ApplyParams, which then passes zero acceleration. The velocity goes in last,
        // after a possible Warp above, since teleporting halts the agent.
        m_overrideActive = true;
        ApplyParams();
        m_system->Mesh()->SetVelocity(m_crowdIndex, m_overrideVelocity);
    } else if (m_paramsDirty) {
        ApplyParams();
    }
}

void NavMeshAgent::AfterMove(float dt) {
    NavMesh& mesh = *m_system->Mesh();
    if (m_overrideActive) {
        m_overrideActive = false;
        ApplyParams();
    }
    const NavAgentStatus s = mesh.AgentStatus(m_crowdIndex);
    Transform& t = GetTransform();
    // Writing only on a real difference leaves the transform's version alone while the agent
    // stands still.
    if (s.position != t.Position()) WriteTransform(s.position);

    const glm::vec3 flat(s.velocity.x, 0.0f, s.velocity.z);
    // Below about 0.001 m/s there is no reliable direction to face. At 120 degrees per second, a
    // step of 1/60 s turns the object by at most 2 degrees.
    if (glm::dot(flat, flat) > 1e-6f && m_AngularSpeed > 0.0f)
        t.SetRotation(RotateTowards(t.Rotation(), LookRotation(flat), m_AngularSpeed * dt));
    m_writtenVersion = t.Version();

    if (!m_hasDestination) return;
    switch (s.path) {
        case NavPathState::Valid: {
            // With a stopping distance of 0 the reach is 0.05; with 2 it is 2. The corner distance
            // counts only when the last corner is the path's end, as otherwise more path lies
            // beyond it.
            const float reach = std::max(m_StoppingDistance, kArrivalEpsilon);
            if (s.corners == 0 || (s.lastCornerIsEnd && s.cornerDistance <= reach)) {
                Arrive();
                return;
            }
            // With a radius of 0.5, avoidance goes off within 1 m of the path's end. Parameters
            // are sent only when this changes.
            const bool finalApproach = s.lastCornerIsEnd && s.cornerDistance < 2.0f * m_Radius;
            if (finalApproach != m_finalApproach) {
                m_finalApproach = finalApproach;
                ApplyParams();
            }
            if (m_isStopped) return;
            m_progressTime += dt;
            if (m_progressTime >= kStuckWindow) {
                if (glm::distance(s.position, m_progressOrigin) < kStuckProgress) {
                    RequestPath();
                } else {
                    m_progressTime = 0.0f;
                    m_progressOrigin = s.position;
                }
            }
            break;
        }
        case NavPathState::Failed:
            mesh.Halt(m_crowdIndex);
            m_hasDestination = false;
            break;
        case NavPathState::None:
        case NavPathState::Velocity:
            // The destination still stands but the crowd follows no target, as after a velocity
            // override, so the path is asked for again.
            RequestPath();
            break;
        case NavPathState::Pending:
            break;
    }
}

}  // namespace platform
