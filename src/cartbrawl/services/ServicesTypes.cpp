#include "cartbrawl/services/ServicesTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::services {

void RegisterServicesTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::services
