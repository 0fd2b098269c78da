#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::product {
class DropArea;
class GrabbableProductData;
}  // namespace com::zarvo::cartbrawl::product

namespace com::zarvo::cartbrawl::ui {

/// How many products of one kind a team collected: "x3" beside the kind's icon.
class ItemCollectCount : public platform::Behaviour {
public:
    static constexpr const char* c_QuantityFormat = "x{0}";

    static void Register(platform::TypeRegistry& registry);

    /// Counts the products of `m_ProductData` in the area (none when it is absent).
    void SetQuantity(product::DropArea* dropArea);

    product::GrabbableProductData* m_ProductData = nullptr;
    platform::Ref<platform::TextLabel> m_QuantityLabel;
};

}  // namespace com::zarvo::cartbrawl::ui
