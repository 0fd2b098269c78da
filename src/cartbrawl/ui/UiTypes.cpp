#include "cartbrawl/ui/UiTypes.h"

#include "cartbrawl/data/Buff.h"
#include "cartbrawl/ui/BuffScreen.h"
#include "cartbrawl/ui/BuffUI.h"
#include "cartbrawl/ui/CountdownUI.h"
#include "cartbrawl/ui/CountdownUIModifier.h"
#include "cartbrawl/ui/FirstRunHint.h"
#include "cartbrawl/ui/MatchEndPanel.h"
#include "cartbrawl/ui/RivalPlayerMarker.h"
#include "cartbrawl/ui/SpecialProductMarker.h"
#include "cartbrawl/ui/UpgradeButton.h"
#include "cartbrawl/ui/WalletUI.h"
#include "cartbrawl/data/UpgradeData.h"
#include "platform/ui/Image.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {

void RegisterUiTypes(platform::TypeRegistry& registry) {
    FirstRunHint::Register(registry);
    registry.Component<CountdownUI>("CountdownUI")
        .Field("m_CounterLabel", &CountdownUI::m_CounterLabel)
        .Field("m_DoScaleAnimation", &CountdownUI::m_DoScaleAnimation)
        .Field("m_IsPaused", &CountdownUI::m_IsPaused)
        .Method("PauseCountdown", &CountdownUI::PauseCountdown)
        .Method("ResumeCountdown", &CountdownUI::ResumeCountdown);
    registry.Component<CountdownUIModifier>("CountdownUIModifier")
        .Property("OriginalScale", &CountdownUIModifier::OriginalScale)
        .Property("FirstTimeEnable", &CountdownUIModifier::FirstTimeEnable)
        .Field("m_Number", &CountdownUIModifier::m_Number)
        .Field("m_SecondsToTrigger", &CountdownUIModifier::m_SecondsToTrigger)
        .Field("m_NewScale", &CountdownUIModifier::m_NewScale)
        .Field("m_NewColor", &CountdownUIModifier::m_NewColor);
    registry.Component<BuffScreen>("BuffScreen")
        .Field("m_SpeedBuff", &BuffScreen::m_SpeedBuff)
        .Field("m_CarryBuff", &BuffScreen::m_CarryBuff)
        .Method("EnableSpeedBuff", &BuffScreen::EnableSpeedBuff)
        .Method("EnableCarryBuff", &BuffScreen::EnableCarryBuff)
        .Method("NoBuff", &BuffScreen::NoBuff);
    registry.Component<BuffUI>("BuffUI")
        .Field("m_SpeedBuff", &BuffUI::m_SpeedBuff)
        .Field("m_CarryBuff", &BuffUI::m_CarryBuff)
        .Field("m_Content", &BuffUI::m_Content)
        .Field("m_CarryIcon", &BuffUI::m_CarryIcon)
        .Field("m_SpeedIcon", &BuffUI::m_SpeedIcon)
        .Field("m_Countdown", &BuffUI::m_Countdown);
    registry.Component<UpgradeButton>("UpgradeButton")
        .Field("m_Data", &UpgradeButton::m_Data)
        .Field("m_UpgradeName", &UpgradeButton::m_UpgradeName)
        .Field("m_LevelNumber", &UpgradeButton::m_LevelNumber)
        .Field("m_UpgradeCost", &UpgradeButton::m_UpgradeCost)
        .Field("m_Background", &UpgradeButton::m_Background)
        .Field("m_GreyBackground", &UpgradeButton::m_GreyBackground)
        .Field("m_InnerBackground", &UpgradeButton::m_InnerBackground)
        .Field("m_GreyInnerBackground", &UpgradeButton::m_GreyInnerBackground)
        .Field("m_Icon", &UpgradeButton::m_Icon)
        .Field("m_GreyIcon", &UpgradeButton::m_GreyIcon)
        .Field("m_CurrencyIcon", &UpgradeButton::m_CurrencyIcon)
        .Field("m_GreyCurrencyIcon", &UpgradeButton::m_GreyCurrencyIcon)
        .Method("Upgrade", &UpgradeButton::Upgrade)
        .Method("UpdateLevel", &UpgradeButton::UpdateLevel)
        .Method("UpdateCoin", &UpgradeButton::UpdateCoin);
    registry.Component<WalletUI>("WalletUI").Field("m_CurrencyValue", &WalletUI::m_CurrencyValue);
    MatchEndPanel::Register(registry);
    SpecialProductMarker::Register(registry);
    RivalPlayerMarker::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::ui
