#include "cartbrawl/data/DataTypes.h"

#include "cartbrawl/data/UpgradeData.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::cartbrawl::data {

void RegisterDataTypes(platform::TypeRegistry& registry) {
    registry.Asset<UpgradeData>("UpgradeData")
        .Field("m_UpgradeName", &UpgradeData::m_UpgradeName)
        .Field("m_Levels", &UpgradeData::m_Levels);
}

}  // namespace com::zarvo::cartbrawl::data
