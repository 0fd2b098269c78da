#include "cartbrawl/camera/CameraTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::camera {

void RegisterCameraTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::camera
