/*
 * Hands the caller's registry to the static Register of each physics type in turn: the material,
 * the colliders, the body and the joint.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace platform {

// Nothing here remembers a registry already filled, so a second call runs each Register again.
void RegisterPhysicsTypes(TypeRegistry& registry) {
    PhysicMaterial::Register(registry);
    Collider::Register(registry);
    BoxCollider::Register(registry);
    SphereCollider::Register(registry);
    CapsuleCollider::Register(registry);
    Rigidbody::Register(registry);
    ConfigurableJoint::Register(registry);
}

}  // namespace platform
