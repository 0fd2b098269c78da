#pragma once
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {

/// How much a grabber may carry at once: a count and a summed weight, either of them off
/// when 0 or less.
class ProductGrabberParameters : public platform::DataAsset {
public:
    static void Register(platform::TypeRegistry& registry);
    int MaxItens() const { return m_MaxItens; }
    /// Every reader of the weight limit goes through here, so variants can raise it.
    virtual float MaxWeight() const { return m_MaxWeight; }
    bool HasItemGrabLimit() const { return MaxItens() > 0; }
    bool HasItemWeightLimit() const { return MaxWeight() > 0.0f; }

    int m_MaxItens = 0;
    float m_MaxWeight = 0.0f;
};

}  // namespace com::zarvo::cartbrawl::product
