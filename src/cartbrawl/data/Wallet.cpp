#include "cartbrawl/data/Wallet.h"

#include <fmt/format.h>

#include "platform/services/PreferenceStore.h"

std::string Wallet::KeyOf(Currency currency) { return fmt::format(fmt::runtime(SAVE_PATTERN), CurrencyName(currency)); }

float Wallet::GetCurrency(Currency currency) {
    return platform::PreferenceStore::Instance().GetFloat(KeyOf(currency), 0.0f);
}

void Wallet::AddCurrency(Currency currency, float currencyValue) {
    auto& store = platform::PreferenceStore::Instance();
    store.SetFloat(KeyOf(currency), GetCurrency(currency) + currencyValue);
    store.Save();
    OnWalletUpdated.Invoke();
}

void Wallet::RemoveCurrency(Currency currency, float currencyValue) { AddCurrency(currency, -currencyValue); }
