#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

enum class LayoutAlignment { Left, Center, Right };

/// Stacks the active children of its object from the top down, in sibling order:
/// `m_Padding` (left, right, top, bottom) inside its rectangle, `m_Spacing` between
/// children. Each child keeps its size, or takes the inner width with
/// `m_ChildControlWidth`. Laid out by `UiSystem` each frame, or at once with `Rebuild`.
class VerticalLayout : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    glm::vec4 m_Padding{0.0f};
    float m_Spacing = 0.0f;
    LayoutAlignment m_ChildAlignment = LayoutAlignment::Center;
    bool m_ChildControlWidth = false;

    void Rebuild();
};

}  // namespace platform
