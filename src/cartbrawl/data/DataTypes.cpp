/*
 * Passes one registry to the upgrade, buff and wallet types in turn; a further data type needs its
 * own call here.
 */
#include "cartbrawl/data/DataTypes.h"

#include "cartbrawl/data/Buff.h"
#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/data/Wallet.h"

namespace com::zarvo::cartbrawl::data {

void RegisterDataTypes(platform::TypeRegistry& registry) {
    UpgradeData::Register(registry);
    Buff::Register(registry);
    Wallet::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::data
