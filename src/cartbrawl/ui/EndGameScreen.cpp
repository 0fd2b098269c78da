/*
 * Offers extra time at the end of a match before giving way to the game over screen. OnEnable
 * either skips the offer or starts a timed sequence that drains a ring. If it runs out, the game
 * over screen opens; if ShowAdAndContinue comes first, it stops the sequence, counts down and
 * resumes the match. The offer handle and m_accepted belong to one showing and are reset in
 * OnDisable, while m_HasShown persists.
 */
#include "cartbrawl/ui/EndGameScreen.h"

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

namespace com::zarvo::cartbrawl::ui {

void EndGameScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<EndGameScreen>("EndGameScreen")
        .Field("m_GameController", &EndGameScreen::m_GameController)
        .Field("m_GameOverScreen", &EndGameScreen::m_GameOverScreen)
        .Field("m_HUD", &EndGameScreen::m_HUD)
        .Field("m_VideoCountdown", &EndGameScreen::m_VideoCountdown)
        .Field("m_NoThanks", &EndGameScreen::m_NoThanks)
        .Field("m_Countdown", &EndGameScreen::m_Countdown)
        .Field("m_Content", &EndGameScreen::m_Content)
        .Property("HasShown", &EndGameScreen::HasShown)
        .Property("IsOffering", &EndGameScreen::IsOffering)
        .Method("ShowAdAndContinue", &EndGameScreen::ShowAdAndContinue)
        .Method("OpenGameOverScreen", &EndGameScreen::OpenGameOverScreen);
}

core::GameController* EndGameScreen::Controller() const {
    // The configured controller wins; the global instance is the fallback.
    if (core::GameController* controller = m_GameController.Get()) return controller;
    return core::GameController::Instance();
}

void EndGameScreen::OnEnable() {
    // The offer is made once per screen instance, and not before the player has enough games
    // behind them.
    if (m_HasShown || PlayerData::GamesPlayed() < c_MinGamesPlayed) {
        OpenGameOverScreen();
        return;
    }
    m_offer = StartSequence(OfferCountdown());
    m_HasShown = true;
}

void EndGameScreen::OnDisable() {
    m_offer = {};
    m_accepted = false;
}

platform::Sequence EndGameScreen::OfferCountdown() {
    float counter = c_OfferSeconds;
    // A residue of float rounding is not time left: it would hold the ring one frame more.
    while (counter > 1e-4f) {
        counter -= platform::Time::deltaTime();
        // The fill is the share of time left: with a quarter of the offer remaining it is 0.25.
        if (platform::Image* ring = m_VideoCountdown.Get()) ring->SetFillAmount(counter / c_OfferSeconds);
        if (counter < c_NoThanksBelow)
            if (platform::SceneObject* noThanks = m_NoThanks.Get()) noThanks->SetActive(true);
        co_await platform::NextFrame{};
    }
    // The sequence is about to end, so its handle is dropped before the object is deactivated.
    m_offer = {};
    OpenGameOverScreen();
}

void EndGameScreen::OpenGameOverScreen() {
    if (platform::SceneObject* screen = m_GameOverScreen.Get()) screen->SetActive(true);
    if (platform::SceneObject* hud = m_HUD.Get()) hud->SetActive(false);
    Object().SetActive(false);
}

void EndGameScreen::ShowAdAndContinue() {
    // A reward that arrives after the offer gave up must not restart a match already paid.
    if (!IsActiveAndEnabled() || m_accepted) {
        platform::Log::Warning("[EndGameScreen] the offer is closed; no extra time");
        return;
    }
    // Set before the resume count starts, because the object stays active during it and a second
    // call would otherwise start another.
    m_accepted = true;
    // Left running, the offer would time out during the resume count and open the game over
    // screen.
    StopSequence(m_offer);
    m_offer = {};
    // Hides the content but not this object: deactivating it would run OnDisable and clear
    // m_accepted too early.
    if (platform::SceneObject* content = m_Content.Get()) content->SetActive(false);
    CountdownUI* countdown = m_Countdown.Get();
    if (!countdown) {
        platform::Log::Error("[EndGameScreen] no resume countdown; resuming at once");
        Resume();
        return;
    }
    countdown->StartCountdown(c_ResumeSeconds, [this] { Resume(); });
}

void EndGameScreen::Resume() {
    // Done before the controller is looked up, so the screen closes even when there is no match to
    // resume.
    Object().SetActive(false);
    core::GameController* controller = Controller();
    if (!controller) {
        platform::Log::Error("[EndGameScreen] no match controller to resume");
        return;
    }
    // The match is resumed first, then given its extra time.
    controller->ResumeGame();
    controller->ExtraTime(c_ExtraTime);
}

}  // namespace com::zarvo::cartbrawl::ui
