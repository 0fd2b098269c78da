/*
 * Stacks child rectangles by writing their anchors, size delta and anchored position. Rebuild
 * reads its own size, then moves an offset down from the top padding as it places each child. It
 * does nothing without a RectTransform on its object.
 */
#include "platform/ui/VerticalLayout.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

void VerticalLayout::Register(TypeRegistry& registry) {
    registry.Component<VerticalLayout>("VerticalLayout")
        .Field("m_Padding", &VerticalLayout::m_Padding)
        .Field("m_Spacing", &VerticalLayout::m_Spacing)
        .Enum("m_ChildAlignment", &VerticalLayout::m_ChildAlignment,
              {{"Left", LayoutAlignment::Left}, {"Center", LayoutAlignment::Center}, {"Right", LayoutAlignment::Right}})
        .Field("m_ChildControlWidth", &VerticalLayout::m_ChildControlWidth)
        .Method("Rebuild", &VerticalLayout::Rebuild);
}

void VerticalLayout::Rebuild() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (!own) return;
    const glm::vec2 size = own->Size();
    const float left = m_Padding.x, right = m_Padding.y, top = m_Padding.z;
    const float innerWidth = size.x - left - right;
    float y = top;
    for (SceneObject* child : Object().Children()) {
        // Skipped children leave no gap, as neither height nor spacing is added for them.
        if (!child->ActiveSelf() || child->IsDestroyed()) continue;
        RectTransform* r = child->GetComponent<RectTransform>();
        if (!r) continue;
        // Must be read before the anchors change, because the size depends on their span.
        const glm::vec2 childSize = r->Size();
        const float w = m_ChildControlWidth ? innerWidth : childSize.x;
        const float h = childSize.y;
        float x = left;
        if (m_ChildAlignment == LayoutAlignment::Center) x += (innerWidth - w) * 0.5f;
        if (m_ChildAlignment == LayoutAlignment::Right) x += innerWidth - w;
        // Anchored at the parent's top-left corner, so positions read from the top down.
        r->SetAnchorMin({0.0f, 1.0f});
        r->SetAnchorMax({0.0f, 1.0f});
        r->SetSizeDelta({w, h});
        // The offset counts downwards while y points up, hence the minus. With y 10, height 40 and
        // pivot 0.5, the pivot lands at -30 and the top edge at -10.
        r->SetAnchoredPosition({x + r->Pivot().x * w, -(y + (1.0f - r->Pivot().y) * h)});
        y += h + m_Spacing;
    }
}

}  // namespace platform
