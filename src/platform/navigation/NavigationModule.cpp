/*
 * Asks the global type registry for its one-time "navigation" entry and leaves the engine
 * untouched.
 */
#include "platform/navigation/NavigationModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void InstallNavigationModule(Engine& engine) {
    (void)engine;
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("navigation")) {
    }
}

}  // namespace platform
