#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;
class NavigationSystem;

/// Moves its object over the scene's walkable mesh, steering around walls and other
/// agents. The navigation system moves every agent once per frame, after the updates;
/// the object's transform follows the agent (a kinematic rigid body follows the
/// transform), and the object turns towards its motion at `AngularSpeed`.
///
/// Destinations snap to the nearest walkable point; one that cannot be reached leads the
/// agent to the reachable point nearest to it.
///
/// Arrival: an agent whose remaining path to its snapped destination is within
/// `StoppingDistance` (or `kArrivalEpsilon` when that is smaller) has arrived. It stops
/// there at once: the target is dropped, the velocity is zero, `HasPath()` turns false
/// and `RemainingDistance()` reads 0. `Destination()` keeps the point it arrived at.
///
/// Path flags: `PathPending()` is true from `SetDestination` until a path is found;
/// `HasPath()` is true while the agent follows one, also while it is stopped.
///
/// Stopped (`SetIsStopped(true)`): the agent halts at once but keeps its destination and
/// path; resuming carries on along it. Disabled: the agent leaves the crowd and does not
/// move; `SetDestination` does nothing and answers false. Enabling it again places it (and
/// its object) on the walkable point nearest its position; it starts without a path.
///
/// Moving the object's transform from code teleports the agent there (snapped to the
/// mesh), keeping its destination. An agent with a destination that gets less than 0.3 m
/// further in a second looks for a new path to it.
///
/// In a scene without a walkable mesh agents never move and report no path; the first
/// destination such an agent is given is refused with a warning.
class NavMeshAgent : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    static constexpr float kArrivalEpsilon = 0.05f;

    NavMeshAgent();
    ~NavMeshAgent() override;

    /// Heads for the walkable point nearest `target`. False (and nothing changes) when the
    /// agent is disabled or not on a walkable mesh.
    bool SetDestination(const glm::vec3& target);
    /// The snapped destination; the agent's position before any was set.
    glm::vec3 Destination() const;

    float Speed() const { return m_Speed; }
    /// Maximum speed in m/s, applied from the next movement on.
    void SetSpeed(float speed);
    /// Turn rate in degrees per second.
    float AngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { m_AngularSpeed = degreesPerSecond; }
    float Acceleration() const { return m_Acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return m_StoppingDistance; }
    void SetStoppingDistance(float distance) { m_StoppingDistance = distance; }
    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);

    bool IsStopped() const { return m_isStopped; }
    void SetIsStopped(bool stopped);

    glm::vec3 Velocity() const;
    /// Overrides the velocity for this frame's movement (zero halts the agent in the same
    /// frame); afterwards it accelerates towards its destination again.
    void SetVelocity(const glm::vec3& velocity);

    bool PathPending() const;
    bool HasPath() const;
    /// Distance left along the path; the straight distance to the destination while the
    /// path is pending; 0 without a destination.
    float RemainingDistance() const;
    /// Moves the agent and its object to the walkable point nearest `position`, keeping its
    /// destination. False when the agent is not on a walkable mesh.
    bool Warp(const glm::vec3& position);

    /// On the crowd of the scene's walkable mesh (enabled and placed).
    bool IsOnNavMesh() const { return m_crowdIndex >= 0; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    // Driven by the navigation system.
    void JoinCrowd();
    void LeaveCrowd();
    void BeforeMove();
    void AfterMove(float dt);
    void RequestPath();
    void Arrive();
    void WriteTransform(const glm::vec3& position);
    void ApplyParams();

    // Authored.
    float m_Speed = 3.5f;
    float m_AngularSpeed = 120.0f;
    float m_Acceleration = 8.0f;
    float m_StoppingDistance = 0.0f;
    float m_Radius = 0.5f;
    float m_Height = 2.0f;

    NavigationSystem* m_system = nullptr;
    int m_crowdIndex = -1;
    bool m_hasDestination = false;  // heading for m_destination (not arrived)
    glm::vec3 m_destination{0.0f};
    bool m_destinationSet = false;
    bool m_isStopped = false;
    bool m_paramsDirty = false;
    bool m_velocityOverride = false;
    glm::vec3 m_overrideVelocity{0.0f};
    bool m_overrideActive = false;  // this frame's movement runs with the overridden velocity
    bool m_finalApproach = false;
    bool m_warnedOffMesh = false;   // said once that there is no mesh to walk on   // close to the end of the path: heads straight for it
    std::uint64_t m_writtenVersion = 0;
    float m_progressTime = 0.0f;
    glm::vec3 m_progressOrigin{0.0f};
};

}  // namespace platform
