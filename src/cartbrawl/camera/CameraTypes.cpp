/*
 * Passes the type registry on to CameraFollow, the component registered for this folder.
 */
#include "cartbrawl/camera/CameraTypes.h"

#include "cartbrawl/camera/CameraFollow.h"

namespace com::zarvo::camera {

void RegisterCameraTypes(platform::TypeRegistry& registry) {
    CameraFollow::Register(registry);
}

}  // namespace com::zarvo::camera
