/*
 * Turns the player's boost choice into active flags on the shared boost objects. Enabling the
 * screen clears both flags, each option sets its own or none, and all three end in Finish.
 */
#include "cartbrawl/ui/BuffScreen.h"

#include "cartbrawl/data/Buff.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::ui {

void BuffScreen::Register(platform::TypeRegistry& registry) {
    registry.Component<BuffScreen>("BuffScreen")
        .Field("m_SpeedBuff", &BuffScreen::m_SpeedBuff)
        .Field("m_CarryBuff", &BuffScreen::m_CarryBuff)
        .Method("EnableSpeedBuff", &BuffScreen::EnableSpeedBuff)
        .Method("EnableCarryBuff", &BuffScreen::EnableCarryBuff)
        .Method("NoBuff", &BuffScreen::NoBuff);
}

void BuffScreen::OnEnable() { SwitchBothOff(); }

void BuffScreen::SwitchBothOff() {
    if (m_SpeedBuff) m_SpeedBuff->SetIsActive(false);
    if (m_CarryBuff) m_CarryBuff->SetIsActive(false);
}

void BuffScreen::EnableSpeedBuff() {
    // The other boost is not touched here: OnEnable has already switched it off.
    if (m_SpeedBuff) m_SpeedBuff->SetIsActive(true);
    Finish();
}

void BuffScreen::EnableCarryBuff() {
    if (m_CarryBuff) m_CarryBuff->SetIsActive(true);
    Finish();
}

void BuffScreen::NoBuff() {
    SwitchBothOff();
    Finish();
}

void BuffScreen::Finish() {
    // Listeners are told first, while the screen is still active and the chosen flag is already
    // set.
    OnOptionSelected.Invoke();
    Object().SetActive(false);
}

}  // namespace com::zarvo::cartbrawl::ui
