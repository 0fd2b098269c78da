#include "cartbrawl/product/ProductTypes.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::product {

void RegisterProductTypes(platform::TypeRegistry& registry) {
    (void)registry;
}

}  // namespace com::zarvo::cartbrawl::product
