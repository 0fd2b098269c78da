/*
 * Works out how many screen pixels one reference pixel covers and, from that, the canvas size that
 * layout starts from. Size divides the screen by ScaleFactor, which in the scaling mode returns a
 * cached value or asks BlendedScale for a new one. RootOf picks the outermost canvas, so a nested
 * canvas never counts as a root.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"

namespace platform {

void Canvas::Register(TypeRegistry& registry) {
    registry.Component<Canvas>("Canvas")
        .Enum("m_ScaleMode", &Canvas::m_ScaleMode,
              {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}})
        .Field("m_ReferenceResolution", &Canvas::m_ReferenceResolution)
        .Field("m_MatchWidthOrHeight", &Canvas::m_MatchWidthOrHeight)
        .Field("m_ScaleFactor", &Canvas::m_ScaleFactor)
        .Field("m_SortingOrder", &Canvas::m_SortingOrder);
}

float Canvas::ScaleFactor() const {
    // The floor keeps Size from dividing by zero when the field is zero or negative.
    if (m_ScaleMode == CanvasScaleMode::ConstantPixelSize) return std::max(m_ScaleFactor, 1e-4f);
    // Every element's placement asks, many times a frame; the answer changes only with these.
    const int width = Screen::Width(), height = Screen::Height();
    // The fields are public and can change without notice, so the cached inputs are compared on
    // each call.
    if (m_scaleKnown && m_scaleFor.width == width && m_scaleFor.height == height &&
        m_scaleFor.reference == m_ReferenceResolution && m_scaleFor.match == m_MatchWidthOrHeight)
        return m_scale;
    m_scale = BlendedScale();
    m_scaleFor = {width, height, m_ReferenceResolution, m_MatchWidthOrHeight};
    m_scaleKnown = true;
    return m_scale;
}

float Canvas::BlendedScale() const {
    const float refW = std::max(m_ReferenceResolution.x, 1.0f), refH = std::max(m_ReferenceResolution.y, 1.0f);
    // Blending in log space keeps the result symmetric for growing and shrinking screens.
    const float logW = std::log2(static_cast<float>(Screen::Width()) / refW);
    const float logH = std::log2(static_cast<float>(Screen::Height()) / refH);
    const float match = std::clamp(m_MatchWidthOrHeight, 0.0f, 1.0f);
    // With a 1080x960 screen, a 540x960 reference and match 0.5, logW is 1 and logH is 0, giving
    // 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * match);
}

glm::vec2 Canvas::Size() const {
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

Canvas* Canvas::RootOf(const SceneObject& object) {
    Canvas* root = nullptr;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace platform
