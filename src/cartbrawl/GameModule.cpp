#include "cartbrawl/GameModule.h"

#include "platform/core/Engine.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl {

void InstallGame(platform::Engine& engine) {
    (void)engine;
    platform::TypeRegistry& registry = platform::TypeRegistry::Global();
    if (registry.Once("game")) {
    }
}

}  // namespace com::zarvo::cartbrawl
