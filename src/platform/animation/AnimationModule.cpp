/*
 * Asks the process-wide type registry for the "animation" key on each call; the engine itself is
 * not used.
 */
#include "platform/animation/AnimationModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void InstallAnimationModule(Engine& engine) {
    (void)engine;
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("animation")) {
    }
}

}  // namespace platform
