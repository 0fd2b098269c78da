#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EngineSystem.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

class Collider;
class Rigidbody;
class ConfigurableJoint;
struct ProjectSettings;

/// Owns the simulation world. Each physics step, after every FixedUpdate:
///  1. rebuilds what changed (bodies, shapes, joints, layers, ignored pairs) and moves
///     bodies whose transforms were moved by code there (teleport);
///  2. simulates one fixed step;
///  3. writes dynamic bodies' poses to their transforms, parents before children;
///  4. diffs the trigger pairs (exact overlaps) and the solid contacts, and sends
///     OnTriggerEnter / Stay / Exit and OnCollisionEnter to the live components of both
///     colliders' objects, in collider creation order.
/// Messages are sent after the simulation, never from inside it, so a handler may change
/// anything, destroy anything or run a query.
class PhysicsSystem final : public EngineSystem {
public:
    /// `settings` (the layers and which of them collide) is the engine's, read as it changes.
    explicit PhysicsSystem(const ProjectSettings& settings);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The physics of the running engine, or null.
    static PhysicsSystem* Current();

    void PhysicsStep(float step) override;

    // Called by the components as they come and go or change.
    void Attach(Collider& collider);
    /// `destroyed`: the collider is going for good, so its ignored pairs are forgotten too.
    void Detach(Collider& collider, bool destroyed = false);
    void Invalidate(Collider& collider);
    void Attach(Rigidbody& body);
    void Detach(Rigidbody& body);
    void Invalidate(Rigidbody& body);
    void Attach(ConfigurableJoint& joint);
    void Detach(ConfigurableJoint& joint);
    void Invalidate(ConfigurableJoint& joint);
    bool IsSleeping(const Rigidbody& body) const;
    bool IsBuilt(const ConfigurableJoint& joint) const;

    // Queries (see `Physics`).
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, float maxDistance,
                    int layerMask, std::vector<RaycastHit>& hits);
    std::vector<Collider*> OverlapSphere(const glm::vec3& position, float radius, int layerMask);
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 int layerMask);
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& gravity);

    /// Simulation objects alive now: bodies, collider objects, joints (for leak checks).
    struct Counts {
        std::size_t bodies = 0;
        std::size_t colliderObjects = 0;
        std::size_t constraints = 0;
        std::size_t worldObjects = 0;
        std::size_t shapes = 0;
    };
    Counts DebugCounts() const;
    const ProjectSettings& Settings() const { return m_settings; }

private:
    const ProjectSettings& m_settings;
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
