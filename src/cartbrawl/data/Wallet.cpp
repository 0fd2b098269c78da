/*
 * Keeps balances as floats under one key per currency. Every change goes through AddCurrency,
 * removals as a negative amount, so saving and announcing happen in one place.
 */
#include "cartbrawl/data/Wallet.h"

#include <fmt/format.h>

#include "platform/data/TypeRegistry.h"
#include "platform/services/PreferenceStore.h"

// The pattern is a run-time string, which fmt accepts as a format only through fmt::runtime.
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

void Wallet::Register(platform::TypeRegistry& registry) {
    // Setting 100 while 30 is stored adds 70, so listeners are told as usual.
    registry.Static<Wallet>("Wallet").Property(
        CurrencyName(Currency::MONEY), [] { return GetCurrency(Currency::MONEY); },
        [](float amount) { AddCurrency(Currency::MONEY, amount - GetCurrency(Currency::MONEY)); });
}
