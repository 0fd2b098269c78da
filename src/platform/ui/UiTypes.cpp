#include "platform/ui/UiTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/VerticalLayout.h"

namespace platform {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Component<Canvas>("Canvas")
        .Enum("m_ScaleMode", &Canvas::m_ScaleMode,
              {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}})
        .Field("m_ReferenceResolution", &Canvas::m_ReferenceResolution)
        .Field("m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight)
        .Field("m_ScaleFactor", &Canvas::m_ScaleFactor)
        .Field("m_SortingOrder", &Canvas::m_SortingOrder);
    registry.Component<RectTransform>("RectTransform")
        .Field("m_AnchorMin", &RectTransform::m_AnchorMin)
        .Field("m_AnchorMax", &RectTransform::m_AnchorMax)
        .Field("m_Pivot", &RectTransform::m_Pivot)
        .Field("m_SizeDelta", &RectTransform::m_SizeDelta)
        .Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition);
    registry.Component<TextLabel>("TextLabel").Base<TextComponent>();
    registry.Component<Image>("Image")
        .Field("m_Sprite", &Image::m_Sprite)
        .Field("m_Color", &Image::m_Color)
        .Enum("m_FillMethod", &Image::m_FillMethod,
              {{"None", ImageFillMethod::None},
               {"Horizontal", ImageFillMethod::Horizontal},
               {"Vertical", ImageFillMethod::Vertical},
               {"Radial360", ImageFillMethod::Radial360}})
        .Custom("m_FillAmount", [](Image& i, const Json& v, LoadContext& ctx) {
            float amount = 1.0f;
            Decode(amount, v, ctx);
            i.SetFillAmount(amount);
        })
        .Field("m_FillClockwise", &Image::m_FillClockwise)
        .Field("m_RaycastTarget", &Image::m_RaycastTarget);
    registry.Component<Button>("Button")
        .Field("m_OnClick", &Button::m_OnClick)
        .Field("m_Interactable", &Button::m_Interactable)
        .Method("Click", &Button::Click);
    registry.Component<VerticalLayout>("VerticalLayout")
        .Field("m_Padding", &VerticalLayout::m_Padding)
        .Field("m_Spacing", &VerticalLayout::m_Spacing)
        .Enum("m_ChildAlignment", &VerticalLayout::m_ChildAlignment,
              {{"Left", LayoutAlignment::Left}, {"Center", LayoutAlignment::Center}, {"Right", LayoutAlignment::Right}})
        .Field("m_ChildControlWidth", &VerticalLayout::m_ChildControlWidth)
        .Method("Rebuild", &VerticalLayout::Rebuild);
}

}  // namespace platform
