#include "platform/Platform.h"

#include "platform/animation/AnimationModule.h"
#include "platform/input/InputModule.h"
#include "platform/navigation/NavigationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include "platform/ui/UiModule.h"

namespace platform {

void InstallPlatform(Engine& engine) {
    InstallInputModule(engine);
    InstallPhysicsModule(engine);
    InstallAnimationModule(engine);
    InstallNavigationModule(engine);
    InstallRenderModule(engine);
    InstallUiModule(engine);
}

}  // namespace platform
