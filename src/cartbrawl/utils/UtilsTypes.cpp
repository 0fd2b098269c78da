#include "cartbrawl/utils/UtilsTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::utils {

void RegisterUtilsTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::utils
