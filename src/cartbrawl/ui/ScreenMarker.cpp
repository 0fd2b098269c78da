#include "cartbrawl/ui/ScreenMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace com::zarvo::cartbrawl::ui {

ScreenMarker ScreenMarker::Place(const platform::Camera& camera, const glm::vec3& target, const glm::vec3& player,
                                 const glm::vec2& markerSize) {
    const glm::vec3 t = camera.WorldToScreenPoint(target);
    const glm::vec3 p = camera.WorldToScreenPoint(player);
    ScreenMarker m;
    m.angle = std::atan2(t.y - p.y, t.x - p.x) * 57.29578f;
    const float w = markerSize.x, h = markerSize.y;
    const float width = static_cast<float>(platform::Screen::Width());
    const float height = static_cast<float>(platform::Screen::Height());
    // On a screen narrower than two markers the range is empty: keep the marker centred.
    m.position.x = w <= width - w ? std::clamp(t.x, w, width - w) : width * 0.5f;
    m.position.y = h <= height - h ? std::clamp(t.y, h, height - h) : height * 0.5f;
    m.onScreen = w < m.position.x && m.position.x < width - w && h < m.position.y && m.position.y < height - h;
    return m;
}

glm::vec2 ScreenMarker::SizeOf(const platform::RectTransform& marker) { return marker.Size() * marker.ScreenScale(); }

void ScreenMarker::Apply(platform::RectTransform& marker, platform::SceneObject* pivot, const glm::vec2& position,
                         float angle) {
    marker.SetPosition({position.x, position.y, 0.0f});
    if (pivot) pivot->GetTransform().SetLocalRotation(platform::EulerDegrees({0.0f, 0.0f, angle - 90.0f}));
}

}  // namespace com::zarvo::cartbrawl::ui
