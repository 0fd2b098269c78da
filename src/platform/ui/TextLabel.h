#pragma once
#include "platform/render/TextComponent.h"

namespace platform {

/// Text of the interface, drawn inside its object's `RectTransform`; `m_FontSize` is in
/// reference pixels.
class TextLabel : public TextComponent {
public:
    TextLabel() { m_FontSize = 36.0f; }
};

}  // namespace platform
