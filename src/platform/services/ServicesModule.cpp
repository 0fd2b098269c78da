/*
 * Passes the "services" key to the global type registry's `Once` check and takes nothing from
 * `engine`.
 */
#include "platform/services/ServicesModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void InstallServicesModule(Engine& engine) {
    (void)engine;
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("services")) {
    }
}

}  // namespace platform
