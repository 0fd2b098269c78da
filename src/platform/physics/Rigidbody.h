#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

struct PhysicsBodyState;

/// How `Rigidbody::AddForce` reads its vector.
enum class ForceMode {
    Force,          // newtons, spread over the next step: dv = F * dt / m
    Acceleration,   // spread over the next step, mass ignored: dv = a * dt
    Impulse,        // at once: dv = J / m
    VelocityChange  // at once, mass ignored: dv = v
};

/// Axes a body may not move along or turn around (world axes), as bit flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
inline RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
inline bool HasAny(RigidbodyConstraints value, RigidbodyConstraints flags) {
    return (static_cast<int>(value) & static_cast<int>(flags)) != 0;
}

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

/// A simulated body. The solid colliders on its own object form its shape; colliders on
/// objects below follow it. A dynamic body writes its pose to its transform after every
/// step; moving the transform by code teleports it. A kinematic body follows its transform
/// and pushes dynamic ones out of the way. Fast small bodies always sweep (continuous
/// collision), so they cannot tunnel through floors and walls.
class Rigidbody : public Component {
public:
    static void Register(TypeRegistry& registry);
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return m_Mass; }
    void SetMass(float mass);
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return m_IsKinematic; }
    /// Switching either way keeps the pose and stops the body.
    void SetIsKinematic(bool kinematic);
    RigidbodyConstraints Constraints() const { return m_Constraints; }
    void SetConstraints(RigidbodyConstraints constraints);
    RigidbodyInterpolation Interpolation() const { return m_Interpolate; }
    void SetInterpolation(RigidbodyInterpolation mode) { m_Interpolate = mode; }
    CollisionDetectionMode CollisionDetection() const { return m_CollisionDetection; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    /// Linear velocity; reads a velocity change made this step at once.
    glm::vec3 Velocity() const { return m_velocity; }
    void SetVelocity(const glm::vec3& velocity);
    /// Angular velocity in radians per second.
    glm::vec3 AngularVelocity() const { return m_angularVelocity; }
    void SetAngularVelocity(const glm::vec3& velocity);
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    /// Moves the object now; a kinematic body sweeps there at the next step, pushing what
    /// is in the way, a dynamic one is placed there.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);
    bool IsSleeping() const;
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnDestroyMarked() override { Poke(); }  // the next sync lets it go
    void OnValidate() override { Invalidate(); }  // built again from the fields as they are now

    // Authored fields.
    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    RigidbodyConstraints m_Constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation m_Interpolate = RigidbodyInterpolation::None;
    CollisionDetectionMode m_CollisionDetection = CollisionDetectionMode::Discrete;

private:
    friend class PhysicsSystem;
    void Invalidate();
    /// Something the next step must take from here: the body is walked again if it rested.
    void Poke();
    glm::vec3 LinearMask() const;
    glm::vec3 AngularMask() const;

    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    glm::vec3 m_pendingForce{0.0f};   // world force for the next step
    glm::vec3 m_pendingTorque{0.0f};
    glm::vec3 m_pendingTorqueImpulse{0.0f};
    bool m_velocityDirty = false;     // the body's velocity must be taken from here
    PhysicsBodyState* m_state = nullptr;  // owned by the physics system
};

}  // namespace platform
