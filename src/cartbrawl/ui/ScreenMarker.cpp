/*
 * Projects a target and the player onto the screen and turns the two points into a marker
 * position, a pointing angle and an on-screen flag. Bind must come first, as it supplies the
 * objects that PlaceFor, Apply and Refresh use. PointAt then runs the whole path: place, apply,
 * and show only if the target is off screen. The wish to show is kept apart from the match's
 * state, and Refresh combines the two.
 */
#include "cartbrawl/ui/ScreenMarker.h"

#include <algorithm>
#include <cmath>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/core/GameController.h"
#include "platform/core/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace com::zarvo::cartbrawl::ui {

ScreenMarker::Placement ScreenMarker::Place(const platform::Camera& camera, const glm::vec3& target,
                                            const glm::vec3& player, const glm::vec2& markerSize) {
    const glm::vec3 t = camera.WorldToScreenPoint(target);
    const glm::vec3 p = camera.WorldToScreenPoint(player);
    Placement m;
    // Converts radians to degrees: a target 100 pixels right of and 100 above the player gives 45.
    m.angle = std::atan2(t.y - p.y, t.x - p.x) * 57.29578f;
    const float w = markerSize.x, h = markerSize.y;
    const float width = static_cast<float>(platform::Screen::Width());
    const float height = static_cast<float>(platform::Screen::Height());
    // On a screen narrower than two markers the range is empty: keep the marker centred.
    m.position.x = w <= width - w ? std::clamp(t.x, w, width - w) : width * 0.5f;
    m.position.y = h <= height - h ? std::clamp(t.y, h, height - h) : height * 0.5f;
    // The comparisons are strict because a clamped point sits exactly on the margin. On a 1000
    // pixel wide screen with a 100 pixel marker, a target at 1200 is clamped to 900 and counts as
    // off screen, while one at 500 passes on this axis.
    m.onScreen = w < m.position.x && m.position.x < width - w && h < m.position.y && m.position.y < height - h;
    return m;
}

glm::vec2 ScreenMarker::SizeOf(const platform::RectTransform& marker) { return marker.SizeOnScreen(); }

character::Character* ScreenMarker::PlayerOr(character::Character* authored) {
    if (authored) return authored;
    for (character::Character* c : character::Character::All)
        if (dynamic_cast<character::CharacterPlayer*>(c)) return c;
    return nullptr;
}

// Without a game controller the match counts as running, so markers can still show.
bool ScreenMarker::MatchStopped() {
    const core::GameController* controller = core::GameController::Instance();
    return controller && controller->IsPaused();
}

void ScreenMarker::Bind(platform::SceneObject* marker, platform::SceneObject* pivot) {
    m_marker = marker;
    m_pivot = pivot;
    m_rect = marker ? marker->GetComponent<platform::RectTransform>() : nullptr;
    m_camera = platform::Camera::Main();
    SetShown(false);
}

std::optional<ScreenMarker::Placement> ScreenMarker::PlaceFor(const glm::vec3& target, const glm::vec3& player) const {
    const platform::RectTransform* rect = m_rect.Get();
    const platform::Camera* camera = m_camera.Get();
    if (!rect || !camera) return std::nullopt;
    return Place(*camera, target, player, SizeOf(*rect));
}

void ScreenMarker::Apply(const Placement& placement) {
    if (platform::RectTransform* rect = m_rect.Get()) rect->SetPosition({placement.position.x, placement.position.y, 0.0f});
    // A target straight above the player has an angle of 90 and so leaves the pivot unrotated.
    if (platform::SceneObject* pivot = m_pivot.Get())
        pivot->GetTransform().SetLocalRotation(platform::EulerDegrees({0.0f, 0.0f, placement.angle - 90.0f}));
}

void ScreenMarker::SetShown(bool shown) {
    m_shown = shown;
    Refresh();
}

// Leaves m_shown untouched, so a marker hidden by a stopped match returns on a later call once the
// match resumes.
void ScreenMarker::Refresh() {
    if (platform::SceneObject* marker = m_marker.Get()) marker->SetActive(m_shown && !MatchStopped());
}

void ScreenMarker::PointAt(const glm::vec3& target, const glm::vec3& player) {
    const std::optional<Placement> placement = PlaceFor(target, player);
    if (!placement) return;
    Apply(*placement);
    // Comes after Apply, so a marker that has just become visible is already at its new place.
    SetShown(!placement->onScreen);
}

}  // namespace com::zarvo::cartbrawl::ui
