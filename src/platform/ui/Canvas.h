#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

/// The root of an interface drawn over the screen. Its children are laid out in reference
/// pixels; with `ScaleWithScreenSize` one reference pixel is `ScaleFactor()` screen pixels,
/// blended between matching the width (`m_MatchWidthOrHeight` 0) and the height (1) of
/// `m_ReferenceResolution`. Canvases with a higher `m_SortingOrder` draw on top.
class Canvas : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    CanvasScaleMode m_ScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 m_ReferenceResolution{540.0f, 960.0f};
    float m_MatchWidthOrHeight = 0.0f;
    float m_ScaleFactor = 1.0f;  // for ConstantPixelSize
    int m_SortingOrder = 0;

    /// Screen pixels per reference pixel.
    float ScaleFactor() const;
    /// The canvas size in reference pixels (the screen divided by the scale).
    glm::vec2 Size() const;
    int SortingOrder() const { return m_SortingOrder; }
    /// The topmost canvas above `object` (itself included), or null.
    static Canvas* RootOf(const SceneObject& object);

private:
    float BlendedScale() const;
    // The last blended scale and what it was worked out from.
    struct ScaleInputs {
        int width = 0;
        int height = 0;
        glm::vec2 reference{0.0f};
        float match = 0.0f;
    };
    mutable ScaleInputs m_scaleFor;
    mutable float m_scale = 1.0f;
    mutable bool m_scaleKnown = false;
};

}  // namespace platform
