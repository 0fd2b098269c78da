#pragma once
#include <string>

/// Currencies the wallet keeps; the member name is part of the stored key.
enum class Currency : int { MONEY = 0 };

/// The member name of a currency ("MONEY").
std::string CurrencyName(Currency currency);
