/*
 * Asks the global type registry's Once check about the key "physics", leaving the engine argument
 * untouched.
 */
#include "platform/physics/PhysicsModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void InstallPhysicsModule(Engine& engine) {
    (void)engine;
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("physics")) {
    }
}

}  // namespace platform
