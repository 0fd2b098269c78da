#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"
#include "cartbrawl/ui/ScreenMarker.h"

namespace platform {
class Camera;
class Image;
class RectTransform;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class Character;
class TeamScore;
}  // namespace com::zarvo::cartbrawl::character
namespace com::zarvo::cartbrawl::product {
class DropArea;
}

namespace com::zarvo::cartbrawl::ui {

class CountdownUI;

/// In the last part of the match, points from the screen edge at the drop area of the
/// strongest rival team, tinted with its colour, with a golden crown when that team leads
/// and a silver one when the player does; hidden while that drop area is on screen. Without
/// an authored player or player score it takes the player's character and its team's score;
/// with fewer than two teams there is no rival and it stays hidden. Hidden as well once the
/// match has stopped at its end.
class RivalPlayerMarker : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    platform::RectTransform* Marker() const { return m_marker.Rect(); }
    product::DropArea* RivalDropArea() const { return m_rivalDropArea.Get(); }
    bool CanShow() const { return m_canShow; }

    void Start() override;
    // After the frame's updates and timed sequences, once the camera has moved and the
    // match clock has had its say.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowCheck(int seconds);
    character::Character* Player() const;
    character::TeamScore* PlayerScore() const;

    platform::Ref<platform::SceneObject> m_Marker;
    platform::Ref<platform::Image> m_MarkerImage;
    platform::Ref<platform::SceneObject> m_MarketPivot;
    platform::Ref<character::Character> m_Player;
    platform::Ref<character::TeamScore> m_PlayerScore;
    platform::Ref<platform::SceneObject> m_GoldenCrown;
    platform::Ref<platform::SceneObject> m_SilverCrown;
    platform::Ref<CountdownUI> m_GameCountdown;
    int m_SecondToAppear = 30;

    ScreenMarker m_marker;
    platform::Ref<product::DropArea> m_rivalDropArea;
    bool m_canShow = false;
    bool m_listening = false;
};

}  // namespace com::zarvo::cartbrawl::ui
