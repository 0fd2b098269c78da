/*
 * Shows which boost is running and how many seconds it has left. Start subscribes the same two
 * handlers to both boosts: activation redraws the icons and the full length, and the countdown
 * rewrites the number until it hides the content at 0. OnDestroy undoes the subscriptions.
 */
#include "cartbrawl/ui/BuffUI.h"

#include <string>

#include "cartbrawl/data/Buff.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void BuffUI::Register(platform::TypeRegistry& registry) {
    registry.Component<BuffUI>("BuffUI")
        .Field("m_SpeedBuff", &BuffUI::m_SpeedBuff)
        .Field("m_CarryBuff", &BuffUI::m_CarryBuff)
        .Field("m_Content", &BuffUI::m_Content)
        .Field("m_CarryIcon", &BuffUI::m_CarryIcon)
        .Field("m_SpeedIcon", &BuffUI::m_SpeedIcon)
        .Field("m_Countdown", &BuffUI::m_Countdown);
}

void BuffUI::Start() {
    for (data::Buff* buff : {m_SpeedBuff, m_CarryBuff}) {
        if (!buff) continue;
        buff->OnBuffActivated.Add(this, &BuffUI::RefreshDisplay);
        buff->OnBuffCountdown.Add(this, &BuffUI::RefreshTimer);
    }
    // Catches a boost that was activated before this display began to listen.
    RefreshDisplay();
}

void BuffUI::OnDestroy() {
    // The boosts outlive this scene.
    for (data::Buff* buff : {m_SpeedBuff, m_CarryBuff}) {
        if (!buff) continue;
        buff->OnBuffActivated.Remove(this, &BuffUI::RefreshDisplay);
        buff->OnBuffCountdown.Remove(this, &BuffUI::RefreshTimer);
    }
}

void BuffUI::RefreshDisplay() {
    const bool speed = m_SpeedBuff && m_SpeedBuff->IsActive();
    const bool carry = m_CarryBuff && m_CarryBuff->IsActive();
    if (auto* content = m_Content.Get()) content->SetActive(speed || carry);
    if (auto* icon = m_SpeedIcon.Get()) icon->SetActive(speed);
    if (auto* icon = m_CarryIcon.Get()) icon->SetActive(carry);
    if (auto* label = m_Countdown.Get()) {
        // Speed takes precedence: if both are active, both icons show but the label gets the speed
        // boost's length.
        const data::Buff* shown = speed ? m_SpeedBuff : m_CarryBuff;
        if (shown) label->SetText(std::to_string(shown->Length()));
    }
}

void BuffUI::RefreshTimer(int secondsRemaining) {
    if (auto* label = m_Countdown.Get()) {
        label->SetText(std::to_string(secondsRemaining));
        // The limit is inclusive: 6 leaves the colour alone, 5 turns it red.
        if (secondsRemaining <= 5) label->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    }
    // Only the content is hidden; the icons keep their own state until the next RefreshDisplay.
    if (secondsRemaining == 0)
        if (auto* content = m_Content.Get()) content->SetActive(false);
}

}  // namespace com::zarvo::cartbrawl::ui
