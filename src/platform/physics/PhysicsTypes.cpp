#include "platform/physics/PhysicsTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

/// `{"limit": degrees or units, "bounciness": 0..1, "contactDistance": units}`.
void Decode(SoftJointLimit& out, const Json& v, LoadContext& ctx) {
    static const StructCodec<SoftJointLimit> codec = StructCodec<SoftJointLimit>()
                                                         .Field("limit", &SoftJointLimit::limit)
                                                         .Field("bounciness", &SoftJointLimit::bounciness)
                                                         .Field("contactDistance", &SoftJointLimit::contactDistance);
    codec.Decode(out, v, ctx);
}

namespace {
/// A list of names ("FreezeRotationX", "FreezePosition", ...) or the flags as a number.
void DecodeConstraints(Rigidbody& rb, const Json& v, LoadContext& ctx) {
    static const std::vector<std::pair<std::string, RigidbodyConstraints>> names = {
        {"None", RigidbodyConstraints::None},
        {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
        {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
        {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
        {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
        {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
        {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
        {"FreezePosition", RigidbodyConstraints::FreezePosition},
        {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
        {"FreezeAll", RigidbodyConstraints::FreezeAll},
    };
    if (JsonIsNumber(v)) {
        int bits = 0;
        Decode(bits, v, ctx);
        if (bits & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) ctx.Fail("unknown constraint bits");
        rb.m_Constraints = static_cast<RigidbodyConstraints>(bits);
        return;
    }
    RigidbodyConstraints all = RigidbodyConstraints::None;
    const std::size_t n = JsonArraySize(v, ctx);
    for (std::size_t i = 0; i < n; ++i) {
        FieldScope scope(ctx, ElementName(i));
        RigidbodyConstraints one = RigidbodyConstraints::None;
        DecodeEnum(one, JsonArrayAt(v, i), ctx, names);
        all = all | one;
    }
    rb.m_Constraints = all;
}

const std::vector<std::pair<std::string, ConfigurableJointMotion>>& MotionNames() {
    static const std::vector<std::pair<std::string, ConfigurableJointMotion>> names = {
        {"Locked", ConfigurableJointMotion::Locked},
        {"Limited", ConfigurableJointMotion::Limited},
        {"Free", ConfigurableJointMotion::Free},
    };
    return names;
}

const std::vector<std::pair<std::string, PhysicMaterialCombine>>& CombineNames() {
    static const std::vector<std::pair<std::string, PhysicMaterialCombine>> names = {
        {"Average", PhysicMaterialCombine::Average},
        {"Minimum", PhysicMaterialCombine::Minimum},
        {"Multiply", PhysicMaterialCombine::Multiply},
        {"Maximum", PhysicMaterialCombine::Maximum},
    };
    return names;
}
}  // namespace

void RegisterPhysicsTypes(TypeRegistry& registry) {
    registry.Asset<PhysicMaterial>("PhysicMaterial")
        .Field("m_DynamicFriction", &PhysicMaterial::m_DynamicFriction, FieldLimit::AtLeast(0.0))
        .Field("m_StaticFriction", &PhysicMaterial::m_StaticFriction, FieldLimit::AtLeast(0.0))
        .Field("m_Bounciness", &PhysicMaterial::m_Bounciness, FieldLimit::Range(0.0, 1.0))
        .Enum("m_FrictionCombine", &PhysicMaterial::m_FrictionCombine, CombineNames())
        .Enum("m_BounceCombine", &PhysicMaterial::m_BounceCombine, CombineNames());

    registry.Component<Collider>("Collider")
        .Field("m_IsTrigger", &Collider::m_IsTrigger)
        .Field("m_Material", &Collider::m_Material)
        .Field("m_Center", &Collider::m_Center, FieldLimit::WorldPosition());
    registry.Component<BoxCollider>("BoxCollider").Base<Collider>().Field("m_Size", &BoxCollider::m_Size, FieldLimit::WorldExtent());
    registry.Component<SphereCollider>("SphereCollider").Base<Collider>().Field("m_Radius", &SphereCollider::m_Radius, FieldLimit::WorldExtent());
    registry.Component<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("m_Radius", &CapsuleCollider::m_Radius, FieldLimit::WorldExtent())
        .Field("m_Height", &CapsuleCollider::m_Height, FieldLimit::WorldExtent())
        .Custom("m_Direction", [](CapsuleCollider& c, const Json& v, LoadContext& ctx) {
            int d = 1;
            Decode(d, v, ctx);
            if (d < 0 || d > 2) ctx.Fail("direction must be 0 (x), 1 (y) or 2 (z)");
            c.m_Direction = d;
        });

    registry.Component<Rigidbody>("Rigidbody")
        .Custom("m_Mass", [](Rigidbody& rb, const Json& v, LoadContext& ctx) {
            float m = 1.0f;
            Decode(m, v, ctx);
            if (!(m > 0.0f)) ctx.Fail("mass must be positive");
            rb.m_Mass = m;
        })
        .Field("m_Drag", &Rigidbody::m_Drag)
        .Field("m_AngularDrag", &Rigidbody::m_AngularDrag)
        .Field("m_UseGravity", &Rigidbody::m_UseGravity)
        .Field("m_IsKinematic", &Rigidbody::m_IsKinematic)
        .Custom("m_Constraints", &DecodeConstraints)
        .Enum("m_Interpolate", &Rigidbody::m_Interpolate,
              {{"None", RigidbodyInterpolation::None},
               {"Interpolate", RigidbodyInterpolation::Interpolate},
               {"Extrapolate", RigidbodyInterpolation::Extrapolate}})
        .Enum("m_CollisionDetection", &Rigidbody::m_CollisionDetection,
              {{"Discrete", CollisionDetectionMode::Discrete},
               {"Continuous", CollisionDetectionMode::Continuous},
               {"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic},
               {"ContinuousSpeculative", CollisionDetectionMode::ContinuousSpeculative}});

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

}  // namespace platform
