#pragma once
#include "platform/render/TextComponent.h"

namespace platform {

class TypeRegistry;

/// A text label in the 3D scene, drawn in the object's xy plane facing -z; `m_FontSize` is
/// the height of a line in world units.
class WorldText : public TextComponent {
public:
    static void Register(TypeRegistry& registry);
    WorldText() { m_FontSize = 1.0f; }
};

}  // namespace platform
