#pragma once
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {

/// One kind of product: how heavy one item is, what it is worth before the level's
/// multiplier, and whether it is one of the special ones rivals and markers chase.
class GrabbableProductData : public platform::DataAsset {
public:
    static void Register(platform::TypeRegistry& registry);
    float Weight() const { return m_Weight; }
    int Value() const { return m_Value; }
    bool IsSpecial() const { return m_IsSpecial; }

    float m_Weight = 1.0f;
    int m_Value = 1;
    bool m_IsSpecial = false;
};

}  // namespace com::zarvo::cartbrawl::product
