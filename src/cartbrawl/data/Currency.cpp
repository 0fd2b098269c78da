#include "cartbrawl/data/Currency.h"

std::string CurrencyName(Currency currency) {
    switch (currency) {
        case Currency::MONEY: return "MONEY";
    }
    // An unknown member still gets a key of its own rather than sharing MONEY's.
    return std::to_string(static_cast<int>(currency));
}
