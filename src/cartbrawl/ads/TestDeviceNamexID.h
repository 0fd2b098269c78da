#pragma once
#include <string>

#include "platform/data/LoadContext.h"

namespace com::zarvo::ads {

/// A test device: a name for people and the id the ad network knows it by.
class TestDeviceNamexID {
public:
    const std::string& Alias() const { return m_Alias; }
    const std::string& DeviceID() const { return m_DeviceID; }

    std::string m_Alias;
    std::string m_DeviceID;
};

void Decode(TestDeviceNamexID& out, const platform::Json& v, platform::LoadContext& ctx);

}  // namespace com::zarvo::ads
