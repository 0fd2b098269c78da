/*
 * Prepares an engine for use: registers the engine layer's types once per process, then gives the
 * engine its own set of systems. The registry is global while the systems belong to one engine, so
 * a second engine skips registration but still gets its systems. The order of the AddSystem calls
 * is the order in which each frame hook visits them.
 */
#include "platform/engine/Platform.h"

#include <memory>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimationTypes.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/AdNetworkPump.h"
#include "platform/services/ServicesTypes.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"

namespace platform {

void InstallPlatform(Engine& engine) {
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("platform")) {
        // Base types first: the ui's text label derives from the render text component.
        RegisterPhysicsTypes(registry);
        RegisterAnimationTypes(registry);
        RegisterNavigationTypes(registry);
        RegisterRenderTypes(registry);
        RegisterUiTypes(registry);
        RegisterServicesTypes(registry);
    }
    // Outside services first: their notifications arrive before anything else of a frame.
    engine.AddSystem(std::make_unique<AdNetworkPump>([&engine](bool paused) { engine.SetApplicationPaused(paused); }));
    engine.AddSystem(std::make_unique<InputSystem>());
    engine.AddSystem(std::make_unique<PhysicsSystem>(engine.Settings()));
    // Added before navigation so that animators advance ahead of the agents in AfterUpdate.
    engine.AddSystem(std::make_unique<AnimationSystem>(engine.GetWorld()));
    engine.AddSystem(std::make_unique<NavigationSystem>());
    engine.AddSystem(std::make_unique<UiSystem>(engine.GetWorld()));
}

}  // namespace platform
