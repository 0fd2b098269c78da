/*
 * Recounts a drop area's products on each call rather than adding to an earlier total, then prints
 * the number in the label.
 */
#include "cartbrawl/ui/ItemCollectCount.h"

#include <fmt/format.h>

#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void ItemCollectCount::Register(platform::TypeRegistry& registry) {
    registry.Component<ItemCollectCount>("ItemCollectCount")
        .Field("m_ProductData", &ItemCollectCount::m_ProductData)
        .Field("m_QuantityLabel", &ItemCollectCount::m_QuantityLabel);
}

void ItemCollectCount::SetQuantity(product::DropArea* dropArea) {
    int count = 0;
    // Kinds are compared by address, so two data objects with equal contents count as different
    // kinds; a null area prints "x0".
    if (dropArea)
        for (const product::GrabbableProduct* p : dropArea->DroppedProducts())
            if (p->Data() == m_ProductData) ++count;
    if (platform::TextLabel* label = m_QuantityLabel.Get()) label->SetText(fmt::format(fmt::runtime(c_QuantityFormat), count));
}

}  // namespace com::zarvo::cartbrawl::ui
