#include "cartbrawl/camera/CameraTypes.h"

#include "cartbrawl/camera/CameraFollow.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::camera {

void RegisterCameraTypes(platform::TypeRegistry& registry) {
    registry.Component<CameraFollow>("CameraFollow")
        .Property("HasGameStarted", &CameraFollow::HasGameStarted)
        .Field("m_Target", &CameraFollow::m_Target)
        .Field("m_Speed", &CameraFollow::m_Speed)
        .Method("GameStarting", &CameraFollow::GameStarting);
}

}  // namespace com::zarvo::camera
