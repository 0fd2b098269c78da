/*
 * Shows the level, price and affordability of one upgrade track and sells its next level. Awake
 * keeps the authored sprites and inner colour, since UpdateLook overwrites them on the images and
 * needs them again once the player can pay. While enabled, the button redraws at each wallet
 * event. A press goes through Upgrade, which charges the wallet and raises the level in one batch,
 * then redraws the button.
 */
#include "cartbrawl/ui/UpgradeButton.h"

#include <string>

#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/data/Wallet.h"
#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Haptics.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::ui {
namespace {
std::string SpriteOf(const platform::Ref<platform::Image>& image) {
    const platform::Image* i = image.Get();
    return i ? i->Sprite() : std::string();
}
void Show(const platform::Ref<platform::Image>& image, const std::string& sprite) {
    if (platform::Image* i = image.Get()) i->SetSprite(sprite);
}
}  // namespace

void UpgradeButton::Register(platform::TypeRegistry& registry) {
    // The strings are the registered names, separate from the C++ identifiers: renaming a member
    // leaves its registered name unchanged.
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
}

// Has to run before the first UpdateLook: a grey sprite captured here would later be restored as
// the affordable look.
void UpgradeButton::Awake() {
    m_initialBackground = SpriteOf(m_Background);
    m_initialIcon = SpriteOf(m_Icon);
    m_initialCurrencyIcon = SpriteOf(m_CurrencyIcon);
    m_initialInnerBackground = SpriteOf(m_InnerBackground);
    if (const platform::Image* inner = m_InnerBackground.Get()) m_initialInnerColor = inner->Color();
}

void UpgradeButton::OnEnable() {
    // Wallet events are not heard while disabled, so the button catches up before it listens
    // again.
    FullRefresh();
    Wallet::OnWalletUpdated.Add(this, &UpgradeButton::FullRefresh);
}

void UpgradeButton::OnDisable() { Wallet::OnWalletUpdated.Remove(this, &UpgradeButton::FullRefresh); }

void UpgradeButton::FullRefresh() {
    UpdateLevel();
    UpdateCoin();
    UpdateLook();
}

void UpgradeButton::UpdateLevel() {
    if (!m_Data) return;
    // The stored level counts from zero and is shown one higher: level 0 reads "Level 1", level 4
    // reads "Level 5".
    if (platform::TextLabel* label = m_LevelNumber.Get())
        label->SetText("Level " + (m_Data->IsMaxLevel() ? std::string("MAX") : std::to_string(m_Data->CurrentLevel() + 1)));
}

void UpgradeButton::UpdateCoin() {
    if (!m_Data) return;
    // At the top level the price reads "--", and no next cost is asked for.
    if (platform::TextLabel* label = m_UpgradeCost.Get())
        label->SetText(m_Data->IsMaxLevel() ? std::string("--") : std::to_string(m_Data->NextLevelCost()));
}

void UpgradeButton::UpdateLook() {
    if (!m_Data) return;
    // A balance equal to the price is enough: 50 pays for a cost of 50.
    const bool affordable = Wallet::GetCurrency(Currency::MONEY) >= static_cast<float>(m_Data->NextLevelCost());
    Show(m_Background, affordable ? m_initialBackground : m_GreyBackground);
    Show(m_InnerBackground, affordable ? m_initialInnerBackground : m_GreyInnerBackground);
    Show(m_Icon, affordable ? m_initialIcon : m_GreyIcon);
    Show(m_CurrencyIcon, affordable ? m_initialCurrencyIcon : m_GreyCurrencyIcon);
    // The inner image changes colour as well as sprite; without this the authored colour would
    // stay on the grey sprite.
    if (platform::Image* inner = m_InnerBackground.Get()) inner->SetColor(affordable ? m_initialInnerColor : platform::Color(1.0f));
}

void UpgradeButton::Upgrade() {
    // Checks the balance at the press itself instead of relying on the look last drawn.
    if (m_Data && !m_Data->IsMaxLevel() && Wallet::GetCurrency(Currency::MONEY) >= static_cast<float>(m_Data->NextLevelCost())) {
        {
            // Paying and the level it buys are one save: never paid without the level.
            platform::PreferenceStore::Batch purchase;
            // The price is read before the level rises, because afterwards NextLevelCost would
            // refer to the level after the one being bought.
            Wallet::RemoveCurrency(Currency::MONEY, static_cast<float>(m_Data->NextLevelCost()));
            m_Data->Upgrade();
            purchase.Commit();
        }
        // Paying can put the next level out of reach: with 120 and a cost of 100, the remaining 20
        // may turn the button grey.
        UpdateLook();
        if (platform::Animator* animator = GetComponent<platform::Animator>()) {
            animator->SetEnabled(true);
            animator->SetTrigger("Upgrade");
        }
        // No animation here calls back to refresh the texts, so do it once the level rose.
        UpdateLevel();
        UpdateCoin();
        if (platform::Haptics::CanVibrate()) platform::Haptics::Peek();
        return;
    }
    // Reached when nothing was bought: no data, top level or too little money. It uses a different
    // haptic from a purchase.
    if (platform::Haptics::CanVibrate()) platform::Haptics::Pop();
}

}  // namespace com::zarvo::cartbrawl::ui
