#pragma once
#include <string>

#include "platform/core/Event.h"

namespace com::zarvo::ads {

/// An ad that reports what it earned: a text, an amount, and two texts (what they hold is
/// the network layer's business; nothing here listens yet).
class IAdPaidEvent {
public:
    virtual ~IAdPaidEvent() = default;
    virtual platform::Event<std::string, double, std::string, std::string>& OnPaidInfoRetrieved() = 0;
};

}  // namespace com::zarvo::ads
