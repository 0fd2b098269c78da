#pragma once
#include <string>

#include "cartbrawl/data/Currency.h"
#include "platform/core/Event.h"

namespace platform {
class TypeRegistry;
}

/// The player's money, kept in the preference store: every read goes to the store, every
/// change is stored and saved at once and announced through `OnWalletUpdated`.
class Wallet {
public:
    static inline const std::string SAVE_PATTERN = "Wallet.{0}";

    static float GetCurrency(Currency currency);
    static void AddCurrency(Currency currency, float currencyValue);
    static void RemoveCurrency(Currency currency, float currencyValue);

    /// Raised after every change, once the store is saved.
    static inline platform::Event<> OnWalletUpdated;

    /// The preference-store key of a currency ("Wallet.MONEY").
    static std::string KeyOf(Currency currency);

    /// Registers each currency's amount ("MONEY") as static state outside readers may see
    /// and set (setting adds the difference, as a purchase or a payment would).
    static void Register(platform::TypeRegistry& registry);
};
