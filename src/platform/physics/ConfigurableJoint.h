#pragma once
#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

class Rigidbody;
struct PhysicsJointState;

enum class ConfigurableJointMotion { Locked, Limited, Free };

/// One limit of a joint axis: `limit` in world units (linear) or degrees (angular).
struct SoftJointLimit {
    float limit = 0.0f;
    float bounciness = 0.0f;
    float contactDistance = 0.0f;
};

/// Ties the `Rigidbody` on its own object to `m_ConnectedBody` (or to the world when none),
/// axis by axis: each of x, y, z and the three turns is locked, limited or free. The pose
/// the two bodies have when the joint is first built is its rest pose. The joint's axes
/// are the body's own, turned by `m_Axis` (x) and `m_SecondaryAxis` (y). Destroying or
/// disabling the component removes the joint.
class ConfigurableJoint : public Component {
public:
    static void Register(TypeRegistry& registry);
    ConfigurableJoint() = default;
    ~ConfigurableJoint() override;

    Rigidbody* ConnectedBody() const { return m_ConnectedBody.Get(); }
    void SetConnectedBody(Rigidbody* body);

    ConfigurableJointMotion XMotion() const { return m_XMotion; }
    ConfigurableJointMotion YMotion() const { return m_YMotion; }
    ConfigurableJointMotion ZMotion() const { return m_ZMotion; }
    ConfigurableJointMotion AngularXMotion() const { return m_AngularXMotion; }
    ConfigurableJointMotion AngularYMotion() const { return m_AngularYMotion; }
    ConfigurableJointMotion AngularZMotion() const { return m_AngularZMotion; }
    void SetXMotion(ConfigurableJointMotion m) { Set(m_XMotion, m); }
    void SetYMotion(ConfigurableJointMotion m) { Set(m_YMotion, m); }
    void SetZMotion(ConfigurableJointMotion m) { Set(m_ZMotion, m); }
    void SetAngularXMotion(ConfigurableJointMotion m) { Set(m_AngularXMotion, m); }
    void SetAngularYMotion(ConfigurableJointMotion m) { Set(m_AngularYMotion, m); }
    void SetAngularZMotion(ConfigurableJointMotion m) { Set(m_AngularZMotion, m); }

    const SoftJointLimit& LinearLimit() const { return m_LinearLimit; }
    const SoftJointLimit& LowAngularXLimit() const { return m_LowAngularXLimit; }
    const SoftJointLimit& HighAngularXLimit() const { return m_HighAngularXLimit; }
    const SoftJointLimit& AngularYLimit() const { return m_AngularYLimit; }
    const SoftJointLimit& AngularZLimit() const { return m_AngularZLimit; }
    void SetLinearLimit(const SoftJointLimit& l) { Set(m_LinearLimit, l); }
    void SetLowAngularXLimit(const SoftJointLimit& l) { Set(m_LowAngularXLimit, l); }
    void SetHighAngularXLimit(const SoftJointLimit& l) { Set(m_HighAngularXLimit, l); }
    void SetAngularYLimit(const SoftJointLimit& l) { Set(m_AngularYLimit, l); }
    void SetAngularZLimit(const SoftJointLimit& l) { Set(m_AngularZLimit, l); }

    /// Kept with the joint for the data; the solver weighs the two bodies by their masses.
    float MassScale() const { return m_MassScale; }
    void SetMassScale(float scale) { Set(m_MassScale, scale); }
    float ConnectedMassScale() const { return m_ConnectedMassScale; }
    void SetConnectedMassScale(float scale) { Set(m_ConnectedMassScale, scale); }
    bool EnableCollision() const { return m_EnableCollision; }
    void SetEnableCollision(bool enable) { Set(m_EnableCollision, enable); }

    /// Whether the joint acts now (both bodies exist in the simulation).
    bool IsBuilt() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Authored fields.
    Ref<Rigidbody> m_ConnectedBody;
    glm::vec3 m_Anchor{0.0f};  // in the body's object frame
    glm::vec3 m_Axis{1.0f, 0.0f, 0.0f};
    glm::vec3 m_SecondaryAxis{0.0f, 1.0f, 0.0f};
    bool m_AutoConfigureConnectedAnchor = true;
    glm::vec3 m_ConnectedAnchor{0.0f};  // in the connected body's object frame, when not automatic
    ConfigurableJointMotion m_XMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_YMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_ZMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_AngularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_AngularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion m_AngularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit m_LinearLimit;
    SoftJointLimit m_LowAngularXLimit;
    SoftJointLimit m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit;
    SoftJointLimit m_AngularZLimit;
    float m_MassScale = 1.0f;
    float m_ConnectedMassScale = 1.0f;
    bool m_EnableCollision = false;

private:
    friend class PhysicsSystem;
    template <class V>
    void Set(V& field, const V& value) {
        field = value;
        Invalidate();
    }
    void Invalidate();
    PhysicsJointState* m_state = nullptr;  // owned by the physics system
};

}  // namespace platform
