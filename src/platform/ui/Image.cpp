/*
 * Binds the image's fields to the type registry and keeps the fill amount within 0 to 1, whether
 * it is loaded or set from code.
 */
#include "platform/ui/Image.h"

#include "platform/data/TypeRegistry.h"

#include <algorithm>

namespace platform {

void Image::Register(TypeRegistry& registry) {
    registry.Component<Image>("Image")
        .Field("m_Sprite", &Image::m_Sprite)
        .Field("m_Color", &Image::m_Color)
        .Enum("m_FillMethod", &Image::m_FillMethod,
              {{"None", ImageFillMethod::None},
               {"Horizontal", ImageFillMethod::Horizontal},
               {"Vertical", ImageFillMethod::Vertical},
               {"Radial360", ImageFillMethod::Radial360}})
        .Custom("m_FillAmount", [](Image& i, const Json& v, LoadContext& ctx) {
            // Goes through the setter, so 1.5 in the data loads as 1; a plain field binding would
            // bypass the clamp.
            float amount = 1.0f;
            Decode(amount, v, ctx);
            i.SetFillAmount(amount);
        })
        .Field("m_FillClockwise", &Image::m_FillClockwise)
        .Field("m_RaycastTarget", &Image::m_RaycastTarget);
}

void Image::SetFillAmount(float amount) { m_FillAmount = std::clamp(amount, 0.0f, 1.0f); }

}  // namespace platform
