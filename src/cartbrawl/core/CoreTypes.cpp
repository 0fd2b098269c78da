#include "cartbrawl/core/CoreTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::core {

void RegisterCoreTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::core
