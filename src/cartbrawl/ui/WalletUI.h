#pragma once
#include <string>

#include "cartbrawl/ui/UiTypes.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform

/// A text label showing the player's money, zero-padded to four digits.
class WalletUI : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// "{0:0000}": rounded half away from zero, at least four digits, no grouping.
    static std::string Format(float amount);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();

    platform::Ref<platform::TextLabel> m_CurrencyValue;
};
