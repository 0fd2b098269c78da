/*
 * Loads a joint's authored settings and passes its lifecycle on to the physics system. Enabling
 * attaches the joint; disabling, destroying or deleting it detaches it. The setters change a field
 * and then invalidate the joint, which has an effect only while the physics holds state for it.
 * The constraint itself is made by the physics build code from these fields, once the bodies it
 * ties are in the world.
 */
#include "platform/physics/ConfigurableJoint.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

/// `{"limit": degrees or units, "bounciness": 0..1, "contactDistance": units}`.
void Decode(SoftJointLimit& out, const Json& v, LoadContext& ctx) {
    // Built on the first call and reused, since the field table is the same for every limit.
    static const StructCodec<SoftJointLimit> codec = StructCodec<SoftJointLimit>()
                                                         .Field("limit", &SoftJointLimit::limit)
                                                         .Field("bounciness", &SoftJointLimit::bounciness)
                                                         .Field("contactDistance", &SoftJointLimit::contactDistance);
    codec.Decode(out, v, ctx);
}

namespace {
const std::vector<std::pair<std::string, ConfigurableJointMotion>>& MotionNames() {
    // One table serves all six motion fields, so they accept the same names.
    static const std::vector<std::pair<std::string, ConfigurableJointMotion>> names = {
        {"Locked", ConfigurableJointMotion::Locked},
        {"Limited", ConfigurableJointMotion::Limited},
        {"Free", ConfigurableJointMotion::Free},
    };
    return names;
}
}  // namespace

void ConfigurableJoint::Register(TypeRegistry& registry) {
    registry.Component<ConfigurableJoint>("ConfigurableJoint")
        .Field("m_ConnectedBody", &ConfigurableJoint::m_ConnectedBody)
        .Field("m_Anchor", &ConfigurableJoint::m_Anchor)
        .Field("m_Axis", &ConfigurableJoint::m_Axis)
        .Field("m_SecondaryAxis", &ConfigurableJoint::m_SecondaryAxis)
        .Field("m_AutoConfigureConnectedAnchor", &ConfigurableJoint::m_AutoConfigureConnectedAnchor)
        .Field("m_ConnectedAnchor", &ConfigurableJoint::m_ConnectedAnchor)
        .Enum("m_XMotion", &ConfigurableJoint::m_XMotion, MotionNames())
        .Enum("m_YMotion", &ConfigurableJoint::m_YMotion, MotionNames())
        .Enum("m_ZMotion", &ConfigurableJoint::m_ZMotion, MotionNames())
        .Enum("m_AngularXMotion", &ConfigurableJoint::m_AngularXMotion, MotionNames())
        .Enum("m_AngularYMotion", &ConfigurableJoint::m_AngularYMotion, MotionNames())
        .Enum("m_AngularZMotion", &ConfigurableJoint::m_AngularZMotion, MotionNames())
        .Field("m_LinearLimit", &ConfigurableJoint::m_LinearLimit)
        .Field("m_LowAngularXLimit", &ConfigurableJoint::m_LowAngularXLimit)
        .Field("m_HighAngularXLimit", &ConfigurableJoint::m_HighAngularXLimit)
        .Field("m_AngularYLimit", &ConfigurableJoint::m_AngularYLimit)
        .Field("m_AngularZLimit", &ConfigurableJoint::m_AngularZLimit)
        .Field("m_MassScale", &ConfigurableJoint::m_MassScale)
        .Field("m_ConnectedMassScale", &ConfigurableJoint::m_ConnectedMassScale)
        .Field("m_EnableCollision", &ConfigurableJoint::m_EnableCollision);
}

// A physics system torn down first clears m_state, so a joint deleted after it skips the detach.
ConfigurableJoint::~ConfigurableJoint() {
    if (m_state)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}

// Null ties the joint to the world. A different body also makes the next build take a new rest
// pose from where the two bodies then stand.
void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
    m_ConnectedBody = body;
    Invalidate();
}

// Without state there is no constraint to refresh; the fields are read when one is built.
void ConfigurableJoint::Invalidate() {
    if (m_state)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->Invalidate(*this);
}

// Being attached is not enough: a joint has state but no constraint while, for example, its own
// body is not yet in the world. With no system running the answer is false.
bool ConfigurableJoint::IsBuilt() const {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s && m_state && s->IsBuilt(*this);
}

void ConfigurableJoint::OnEnable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Attach(*this);
}
void ConfigurableJoint::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}
void ConfigurableJoint::OnDestroy() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Detach(*this);
}

}  // namespace platform
