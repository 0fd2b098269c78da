/*
 * Asks the global type registry for its one-time "data" slot; the engine is unused.
 */
#include "platform/data/DataModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void InstallDataModule(Engine& engine) {
    (void)engine;
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("data")) {
    }
}

}  // namespace platform
