/*
 * Both accessors return the scene object of the stored collider, which must not be null.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"

namespace platform {

SceneObject& Collision::Object() const { return collider->Object(); }
SceneObject& RaycastHit::Object() const { return collider->Object(); }

}  // namespace platform
