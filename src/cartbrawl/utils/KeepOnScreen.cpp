#include "cartbrawl/utils/KeepOnScreen.h"

#include <algorithm>
#include <cstring>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::utils {

void KeepOnScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<KeepOnScreen>("KeepOnScreen")
        .Field("m_HalfWidth", &KeepOnScreen::m_HalfWidth)
        .Field("m_Margin", &KeepOnScreen::m_Margin)
        .Field("m_MaxShift", &KeepOnScreen::m_MaxShift)
        .Property("Shift", &KeepOnScreen::Shift);
}

void KeepOnScreen::Start() {
    m_camera = platform::Camera::Main();
    m_rest = GetTransform().LocalPosition();
}

void KeepOnScreen::LateUpdate() {
    // Measured from the resting place each frame, so the sign returns as the view allows
    // (a sign already there is not set again: that would tell every reader it moved).
    if (std::memcmp(&GetTransform().LocalPosition(), &m_rest, sizeof m_rest) != 0) GetTransform().SetLocalPosition(m_rest);
    m_shift = 0.0f;
    const platform::Camera* camera = m_camera.Get();
    if (!camera || m_HalfWidth <= 0.0f) return;
    const glm::vec3 centre = GetTransform().Position();
    const glm::vec3 right = camera->GetTransform().Right();
    const glm::vec3 left = camera->WorldToScreenPoint(centre - right * m_HalfWidth);
    const glm::vec3 rightEdge = camera->WorldToScreenPoint(centre + right * m_HalfWidth);
    if (left.z <= 0.0f || rightEdge.z <= 0.0f) return;  // behind the camera
    const float pixelsPerUnit = (rightEdge.x - left.x) / (2.0f * m_HalfWidth);
    if (pixelsPerUnit <= 0.0f) return;
    const float width = static_cast<float>(platform::Screen::Width());
    float pixels = 0.0f;
    if (rightEdge.x - left.x > width - 2.0f * m_Margin) return;  // wider than the screen: nothing helps
    if (left.x < m_Margin) pixels = m_Margin - left.x;
    else if (rightEdge.x > width - m_Margin) pixels = width - m_Margin - rightEdge.x;
    m_shift = std::clamp(pixels / pixelsPerUnit, -m_MaxShift, m_MaxShift);
    if (m_shift != 0.0f) GetTransform().SetPosition(centre + right * m_shift);
}

}  // namespace com::zarvo::cartbrawl::utils
