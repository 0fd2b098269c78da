/*
 * Writes the player's money into a label on enable and at each wallet event until disabled; the
 * refresh on enable covers changes missed in between.
 */
#include "cartbrawl/ui/WalletUI.h"

#include <cmath>
#include <fmt/format.h>

#include "cartbrawl/data/Wallet.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/TextLabel.h"

void WalletUI::Register(platform::TypeRegistry& registry) {
    registry.Component<WalletUI>("WalletUI").Field("m_CurrencyValue", &WalletUI::m_CurrencyValue);
}

std::string WalletUI::Format(float amount) {
    const long long rounded = std::llround(static_cast<double>(amount));
    // The sign is written apart so that padding counts digits only: -7 gives "-0007", not "-007".
    if (rounded < 0) return fmt::format("-{:04d}", -rounded);
    return fmt::format("{:04d}", rounded);
}

void WalletUI::OnEnable() {
    Wallet::OnWalletUpdated.Add(this, &WalletUI::Refresh);
    Refresh();
}

void WalletUI::OnDisable() { Wallet::OnWalletUpdated.Remove(this, &WalletUI::Refresh); }

void WalletUI::Refresh() {
    if (auto* label = m_CurrencyValue.Get()) label->SetText(Format(Wallet::GetCurrency(Currency::MONEY)));
}
