#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::core {
class GameController;
}

namespace com::zarvo::cartbrawl::ui {

class CountdownUI;

/// The continue offer at the end of a match: once per level, from the fourth match on,
/// 30 seconds of extra time for a rewarded video, with a 5-second ring before it gives up
/// and opens the result screen. Enabled by the level's end of match.
class EndGameScreen : public platform::Behaviour {
public:
    static constexpr int c_ExtraTime = 30;
    /// Length of the offer's ring, and when the decline button shows (seconds left).
    static constexpr float c_OfferSeconds = 5.0f;
    static constexpr float c_NoThanksBelow = 3.0f;
    /// The resume countdown before the extra time.
    static constexpr int c_ResumeSeconds = 3;
    /// Matches to finish before the offer is made.
    static constexpr int c_MinGamesPlayed = 3;

    static void Register(platform::TypeRegistry& registry);

    /// The player watched the video: a 3-second countdown, then the match resumes with
    /// extra time.
    void ShowAdAndContinue();
    /// Opens the result screen, hides the in-match display and this offer.
    void OpenGameOverScreen();

    bool HasShown() const { return m_HasShown; }
    /// The offer's ring is running.
    bool IsOffering() const { return static_cast<bool>(m_offer); }

    void OnEnable() override;
    void OnDisable() override;

    /// The level's controller; when left unset the loaded scene's one.
    platform::Ref<core::GameController> m_GameController;
    platform::Ref<platform::SceneObject> m_GameOverScreen;
    platform::Ref<platform::SceneObject> m_HUD;
    platform::Ref<platform::Image> m_VideoCountdown;
    platform::Ref<platform::SceneObject> m_NoThanks;
    platform::Ref<CountdownUI> m_Countdown;
    platform::Ref<platform::SceneObject> m_Content;

private:
    platform::Sequence OfferCountdown();
    void Resume();
    core::GameController* Controller() const;

    bool m_HasShown = false;
    bool m_accepted = false;  // the video was watched; the resume countdown runs
    platform::SequenceHandle m_offer;
};

}  // namespace com::zarvo::cartbrawl::ui
