/*
 * Rounds halves away from zero, so 12.5 prints as "+ $ 13" without decimals.
 */
#include "cartbrawl/ui/PayoutText.h"

#include <cmath>

#include <fmt/format.h>

namespace com::zarvo::cartbrawl::ui {

std::string PayoutText::Of(float payout) { return fmt::format("+ $ {}", static_cast<long long>(std::round(payout))); }

}  // namespace com::zarvo::cartbrawl::ui
