/*
 * Assembles an engine by registering the service types, adding the ad network pump and then
 * installing the input, physics, animation, navigation, render and interface modules in turn.
 */
#include "platform/Platform.h"

#include "platform/animation/AnimationModule.h"
#include "platform/input/InputModule.h"
#include "platform/navigation/NavigationModule.h"
#include "platform/physics/PhysicsModule.h"
#include "platform/render/RenderModule.h"
#include <memory>

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/AdNetworkPump.h"
#include "platform/services/ServicesTypes.h"
#include "platform/ui/UiModule.h"

namespace platform {

// The Once guard keeps the service types from being registered again when a second engine is
// installed, while the systems are added for every engine.
void InstallPlatform(Engine& engine) {
    // Outside services first: their notifications arrive before anything else of a frame.
    if (TypeRegistry::Global().Once("services")) RegisterServicesTypes(TypeRegistry::Global());
    // The callback holds the engine by reference, so the engine must outlive the pump.
    engine.AddSystem(std::make_unique<AdNetworkPump>([&engine](bool paused) { engine.SetApplicationPaused(paused); }));
    InstallInputModule(engine);
    InstallPhysicsModule(engine);
    InstallAnimationModule(engine);
    InstallNavigationModule(engine);
    InstallRenderModule(engine);
    InstallUiModule(engine);
}

}  // namespace platform
