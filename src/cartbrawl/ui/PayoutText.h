#pragma once
#include <string>

namespace com::zarvo::cartbrawl::ui {

/// The payout as the result screens print it: "+ $ 12", rounded like the wallet.
class PayoutText {
public:
    PayoutText() = delete;
    static std::string Of(float payout);
};

}  // namespace com::zarvo::cartbrawl::ui
