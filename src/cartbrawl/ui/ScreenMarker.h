#pragma once
#include <glm/glm.hpp>

namespace platform {
class Camera;
class RectTransform;
class SceneObject;
}  // namespace platform

namespace com::zarvo::cartbrawl::ui {

/// Where a screen-edge marker goes for a target: the target's screen point clamped into the
/// screen, kept a marker's size away from each border, and the direction from the player's
/// character to the target.
struct ScreenMarker {
    glm::vec2 position{0.0f};
    /// Degrees, counter-clockwise from screen right: from the player's point to the target's.
    float angle = 0.0f;
    /// Whether the target lies on screen, clear of the margins on both axes.
    bool onScreen = false;

    static ScreenMarker Place(const platform::Camera& camera, const glm::vec3& target, const glm::vec3& player,
                              const glm::vec2& markerSize);
    /// The marker rectangle's size in screen pixels.
    static glm::vec2 SizeOf(const platform::RectTransform& marker);
    /// Moves the marker's pivot to `position` and turns the pointing part to `angle` − 90
    /// degrees (the arrow art points up).
    static void Apply(platform::RectTransform& marker, platform::SceneObject* pivot, const glm::vec2& position,
                      float angle);
};

}  // namespace com::zarvo::cartbrawl::ui
