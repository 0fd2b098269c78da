/*
 * Asks the global type registry's once-only check about the "ui" key on installation.
 */
#include "platform/ui/UiModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void InstallUiModule(Engine& engine) {
    (void)engine;
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("ui")) {
    }
}

}  // namespace platform
