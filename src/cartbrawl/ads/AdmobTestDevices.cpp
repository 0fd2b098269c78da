/*
 * Collects the device ids from the named asset into a static list on the first call and returns
 * that same list afterwards.
 */
#include "cartbrawl/ads/AdmobTestDevices.h"

#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void AdmobTestDevices::Register(platform::TypeRegistry& registry) {
    registry.Asset<AdmobTestDevices>("AdmobTestDevices").Field("m_TestDevices", &AdmobTestDevices::m_TestDevices);
}

const std::vector<std::string>& AdmobTestDevices::TestDevices() {
    if (!_testDevicesID) {
        if (!m_Instance) m_Instance = platform::Resources::Load<AdmobTestDevices>(c_ResourceName);
        std::vector<std::string> ids;
        // When the asset is not found the list stays empty, and that empty list is kept too, so
        // later calls do not look again.
        if (const AdmobTestDevices* devices = m_Instance.Get())
            for (const TestDeviceNamexID& d : devices->m_TestDevices) ids.push_back(d.DeviceID());
        _testDevicesID = std::move(ids);
    }
    return *_testDevicesID;
}

}  // namespace com::zarvo::ads
