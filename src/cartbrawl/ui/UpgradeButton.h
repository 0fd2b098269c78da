#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class Image;
class TextLabel;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::data {
class UpgradeData;
}

namespace com::zarvo::cartbrawl::ui {

/// The menu button of one upgrade track: shows its level and price, greys out when the
/// player cannot pay, and buys the next level.
class UpgradeButton : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The press: buys the next level when affordable.
    void Upgrade();
    void UpdateLevel();
    void UpdateCoin();
    /// The track this button buys.
    data::UpgradeData* Data() const { return m_Data; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateLook();
    void FullRefresh();

    data::UpgradeData* m_Data = nullptr;
    platform::Ref<platform::TextLabel> m_UpgradeName;
    platform::Ref<platform::TextLabel> m_LevelNumber;
    platform::Ref<platform::TextLabel> m_UpgradeCost;
    platform::Ref<platform::Image> m_Background;
    std::string m_GreyBackground;
    platform::Ref<platform::Image> m_InnerBackground;
    std::string m_GreyInnerBackground;
    platform::Ref<platform::Image> m_Icon;
    std::string m_GreyIcon;
    platform::Ref<platform::Image> m_CurrencyIcon;
    std::string m_GreyCurrencyIcon;

    std::string m_initialBackground;
    std::string m_initialInnerBackground;
    std::string m_initialIcon;
    std::string m_initialCurrencyIcon;
    platform::Color m_initialInnerColor{1.0f};
};

}  // namespace com::zarvo::cartbrawl::ui
