#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"

namespace platform {
class Camera;
class RectTransform;
class SceneObject;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class Character;
}

namespace com::zarvo::cartbrawl::ui {

/// What every screen-edge marker shares: the marker's rectangle and the part that turns to
/// point, the main camera, the placement at the screen's edge and when the marker may show.
/// A marker never shows once the match has stopped at its end (a result screen or the
/// continue offer is up); it comes back if the match resumes.
class ScreenMarker {
public:
    /// Where a marker goes for a target: the target's screen point clamped into the screen,
    /// kept a marker's size away from each border, and the direction from the player's
    /// character to the target.
    struct Placement {
        glm::vec2 position{0.0f};
        /// Degrees, counter-clockwise from screen right: from the player's point to the target's.
        float angle = 0.0f;
        /// Whether the target lies on screen, clear of the margins on both axes.
        bool onScreen = false;
    };

    static Placement Place(const platform::Camera& camera, const glm::vec3& target, const glm::vec3& player,
                           const glm::vec2& markerSize);
    /// The marker rectangle's size in screen pixels.
    static glm::vec2 SizeOf(const platform::RectTransform& marker);
    /// The authored character, or else the scene's player character, or null.
    static character::Character* PlayerOr(character::Character* authored);
    /// Whether the match has stopped at its end.
    static bool MatchStopped();

    /// Before the first frame: takes the marker's rectangle and the main camera and hides the marker.
    void Bind(platform::SceneObject* marker, platform::SceneObject* pivot);
    platform::RectTransform* Rect() const { return m_rect.Get(); }

    /// The placement for a target seen from the player, or none without a rectangle or camera.
    std::optional<Placement> PlaceFor(const glm::vec3& target, const glm::vec3& player) const;
    /// Moves the marker's pivot point to the placement and turns the pointing part to its
    /// angle − 90 degrees (the arrow art points up).
    void Apply(const Placement& placement);
    /// Whether the marker should show; it does unless the match has stopped.
    void SetShown(bool shown);
    /// Applies the wish of `SetShown` against the match's state; run every frame.
    void Refresh();
    /// The edge placement: places the marker for the target and shows it only while the
    /// target is off screen. Nothing happens without a rectangle or camera.
    void PointAt(const glm::vec3& target, const glm::vec3& player);

private:
    platform::Ref<platform::SceneObject> m_marker;
    platform::Ref<platform::SceneObject> m_pivot;
    platform::Ref<platform::RectTransform> m_rect;
    platform::Ref<platform::Camera> m_camera;
    bool m_shown = false;
};

}  // namespace com::zarvo::cartbrawl::ui
