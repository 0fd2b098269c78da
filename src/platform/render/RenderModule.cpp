/*
 * Claims the "render" key in the global type registry; the engine argument is not used.
 */
#include "platform/render/RenderModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace platform {

void InstallRenderModule(Engine& engine) {
    (void)engine;
    TypeRegistry& registry = TypeRegistry::Global();
    if (registry.Once("render")) {
    }
}

}  // namespace platform
