#pragma once
// Internal to the physics .cpp files (Bullet types).
#include <btBulletCollisionCommon.h>

namespace platform {

/// The shape of a body without any collider (a carrier's anchor): it meets nothing, so its
/// bounding box stays put far below the world, where moving the body never makes the broad
/// phase look for new neighbours.
class ShapelessShape final : public btCompoundShape {
public:
    ShapelessShape() : btCompoundShape(false, 0) {}
    void getAabb(const btTransform& transform, btVector3& aabbMin, btVector3& aabbMax) const override;
};

}  // namespace platform
