/*
 * Exposes the weight, value and special flag of a product kind to the type registry under their
 * member names, so data assets can set them.
 */
#include "cartbrawl/product/GrabbableProductData.h"

#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::product {

void GrabbableProductData::Register(platform::TypeRegistry& registry) {
    registry.Asset<GrabbableProductData>("GrabbableProductData")
        .Field("m_Weight", &GrabbableProductData::m_Weight)
        .Field("m_Value", &GrabbableProductData::m_Value)
        .Field("m_IsSpecial", &GrabbableProductData::m_IsSpecial);
}

}  // namespace com::zarvo::cartbrawl::product
