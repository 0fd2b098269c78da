/*
 * Reports one constant bounding box, 0.02 wide and centred at y = -10000, ignoring the transform
 * passed in.
 */
#include "platform/physics/ShapelessShape.h"

namespace platform {

void ShapelessShape::getAabb(const btTransform&, btVector3& aabbMin, btVector3& aabbMax) const {
    const btVector3 where(0.0f, -10000.0f, 0.0f);
    const btVector3 half(0.01f, 0.01f, 0.01f);
    aabbMin = where - half;
    aabbMax = where + half;
}

}  // namespace platform
