#pragma once
#include "cartbrawl/product/ProductGrabberParameters.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::data {
class Buff;
class UpgradeData;
}  // namespace com::zarvo::cartbrawl::data

namespace com::zarvo::cartbrawl::product {

/// The player's limits: the weight limit grows with the carry upgrade and, while it runs,
/// the carry boost. Evaluated on every read, so a boost or upgrade shows at once.
class ProductGrabberParametersPlayer : public ProductGrabberParameters {
public:
    static void Register(platform::TypeRegistry& registry);
    float MaxWeight() const override;

    data::Buff* m_CarryBuff = nullptr;
    data::UpgradeData* m_CarryUpgrade = nullptr;
};

}  // namespace com::zarvo::cartbrawl::product
