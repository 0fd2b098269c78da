#pragma once
#include "platform/render/TextComponent.h"

namespace platform {

class TypeRegistry;

/// Text of the interface, drawn inside its object's `RectTransform`; `m_FontSize` is in
/// reference pixels.
class TextLabel : public TextComponent {
public:
    static void Register(TypeRegistry& registry);
    TextLabel() { m_FontSize = 36.0f; }
};

}  // namespace platform
