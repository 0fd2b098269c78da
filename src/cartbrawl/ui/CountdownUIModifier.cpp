/*
 * Gives a countdown's label a new look near the end of the count and restores the old one when the
 * object is enabled again. Start saves the label's look and subscribes to the countdown on the
 * same object; CountdownUpdated applies the new look once.
 */
#include "cartbrawl/ui/CountdownUIModifier.h"

#include "cartbrawl/ui/CountdownUI.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void CountdownUIModifier::Register(platform::TypeRegistry& registry) {
    registry.Component<CountdownUIModifier>("CountdownUIModifier")
        .Property("OriginalScale", &CountdownUIModifier::OriginalScale)
        .Property("FirstTimeEnable", &CountdownUIModifier::FirstTimeEnable)
        .Field("m_Number", &CountdownUIModifier::m_Number)
        .Field("m_SecondsToTrigger", &CountdownUIModifier::m_SecondsToTrigger)
        .Field("m_NewScale", &CountdownUIModifier::m_NewScale)
        .Field("m_NewColor", &CountdownUIModifier::m_NewColor);
}

void CountdownUIModifier::OnEnable() {
    // On the first enable the label's look has not been saved yet, so restoring would overwrite it
    // with the field defaults.
    if (!m_FirstTimeEnable)
        if (platform::TextLabel* number = m_Number.Get()) {
            number->GetTransform().SetLocalScale(m_OriginalScale);
            number->SetColor(m_OriginalColor);
        }
    m_FirstTimeEnable = false;
}

void CountdownUIModifier::Start() {
    if (platform::TextLabel* number = m_Number.Get()) {
        m_OriginalScale = number->GetTransform().LocalScale();
        m_OriginalColor = number->Color();
    }
    m_Countdown = GetComponent<CountdownUI>();
    if (CountdownUI* countdown = m_Countdown.Get()) countdown->OnUpdate.Add(this, &CountdownUIModifier::CountdownUpdated);
}

void CountdownUIModifier::CountdownUpdated(int seconds) {
    // The threshold is inclusive: with the default of 10, a count of 11 returns here and 10
    // restyles. A count that begins below it restyles on its first update.
    if (seconds > m_SecondsToTrigger) return;
    // Unsubscribing keeps the remaining seconds from applying the same style again.
    if (CountdownUI* countdown = m_Countdown.Get()) countdown->OnUpdate.Remove(this, &CountdownUIModifier::CountdownUpdated);
    if (platform::TextLabel* number = m_Number.Get()) {
        number->GetTransform().SetLocalScale(m_NewScale);
        number->SetColor(m_NewColor);
    }
}

}  // namespace com::zarvo::cartbrawl::ui
