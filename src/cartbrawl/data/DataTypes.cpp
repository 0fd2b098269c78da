#include "cartbrawl/data/DataTypes.h"

#include "cartbrawl/data/Buff.h"
#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/data/Wallet.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::data {

void RegisterDataTypes(platform::TypeRegistry& registry) {
    registry.Asset<UpgradeData>("UpgradeData")
        .Field("m_UpgradeName", &UpgradeData::m_UpgradeName)
        .Field("m_Levels", &UpgradeData::m_Levels);
    registry.Asset<Buff>("Buff")
        .Field("m_IsActive", &Buff::m_IsActive)
        .Field("m_Value", &Buff::m_Value)
        .Field("m_Length", &Buff::m_Length)
        .Property("IsActive", &Buff::IsActive, &Buff::SetIsActive);
    Wallet::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::data
