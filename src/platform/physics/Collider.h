#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/physics/Bounds.h"
#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

class PhysicMaterial;
class Rigidbody;
struct PhysicsColliderState;

/// A collider's shape with its object's scale applied, in the object's frame (the object's
/// rotation is not applied). A capsule is the segment of `halfHeight` either side of
/// `center` along axis `direction` (0 x, 1 y, 2 z), swollen by `radius`.
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;          // sphere, capsule
    float halfHeight = 0.0f;      // capsule: half its straight part
    int direction = 1;            // capsule
};

/// Base of the box, sphere and capsule colliders. Which physics object a collider joins:
/// a solid collider on a `Rigidbody`'s own object is part of that body's shape; a trigger
/// there, or any collider below a body's object, follows its transform as a kinematic
/// object; a collider with no body above it is static.
class Collider : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return m_IsTrigger; }
    void SetIsTrigger(bool trigger);
    /// The shared physics material, or null for the default surface.
    PhysicMaterial* SharedMaterial() const { return m_Material; }
    void SetSharedMaterial(PhysicMaterial* material);
    const glm::vec3& Center() const { return m_Center; }
    void SetCenter(const glm::vec3& center);

    /// World-space box around the collider, from its shape and transform as they are now.
    platform::Bounds Bounds() const;
    /// The nearest live `Rigidbody` on this object or an ancestor, or null (static).
    Rigidbody* AttachedRigidbody() const;
    /// True when no rigid body moves this collider.
    bool IsStatic() const { return AttachedRigidbody() == nullptr; }
    /// Shape with `scale` applied (the object's lossy scale, normally).
    virtual ColliderGeometry Geometry(const glm::vec3& scale) const = 0;
    /// Creation order of colliders; fixes the order of contact messages.
    std::uint64_t Id() const { return m_id; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDestroyMarked() override;  // the next sync lets it go
    void OnValidate() override { Invalidate(); }  // built again from the fields as they are now

    // Authored fields.
    bool m_IsTrigger = false;
    PhysicMaterial* m_Material = nullptr;
    glm::vec3 m_Center{0.0f};

protected:
    /// Tells the physics that the shape changed; it is rebuilt before the next step.
    void Invalidate();

private:
    friend class PhysicsSystem;
    std::uint64_t m_id;
    PhysicsColliderState* m_state = nullptr;  // owned by the physics system
};

}  // namespace platform
