/*
 * Publishes the count limit and the weight limit under their field names, so an authored asset can
 * supply the values the getters read.
 */
#include "cartbrawl/product/ProductGrabberParameters.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::product {

void ProductGrabberParameters::Register(platform::TypeRegistry& registry) {
    registry.Asset<ProductGrabberParameters>("ProductGrabberParameters")
        .Field("m_MaxItens", &ProductGrabberParameters::m_MaxItens)
        .Field("m_MaxWeight", &ProductGrabberParameters::m_MaxWeight);
}

}  // namespace com::zarvo::cartbrawl::product
