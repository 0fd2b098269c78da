#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cartbrawl/ads/TestDeviceNamexID.h"
#include "platform/core/Ref.h"
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// The test devices registered with the ad network; one asset, the named resource
/// "AdmobTestDevices".
class AdmobTestDevices : public platform::DataAsset {
public:
    static constexpr const char* c_ResourceName = "AdmobTestDevices";
    static void Register(platform::TypeRegistry& registry);

    /// The device ids, in list order: built on the first read and the same afterwards.
    static const std::vector<std::string>& TestDevices();
    /// Whether the array has been built (tests).
    static bool WasRead() { return _testDevicesID.has_value(); }
    /// Forgets the built array (tests).
    static void ResetForTests() { _testDevicesID.reset(); }

    const std::vector<TestDeviceNamexID>& Devices() const { return m_TestDevices; }

private:
    static inline platform::Ref<AdmobTestDevices> m_Instance;
    static inline std::optional<std::vector<std::string>> _testDevicesID;

    std::vector<TestDeviceNamexID> m_TestDevices;
};

}  // namespace com::zarvo::ads
