#include "cartbrawl/data/DataTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::data {

void RegisterDataTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::data
