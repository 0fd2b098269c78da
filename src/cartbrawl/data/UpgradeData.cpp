#include "cartbrawl/data/UpgradeData.h"

#include <algorithm>

#include "platform/data/TypeRegistry.h"
#include "platform/services/PreferenceStore.h"

namespace com::zarvo::cartbrawl::data {

void UpgradeData::Register(platform::TypeRegistry& registry) {
    registry.Asset<UpgradeData>("UpgradeData")
        .Field("m_UpgradeName", &UpgradeData::m_UpgradeName)
        .Field("m_Levels", &UpgradeData::m_Levels);
}

int UpgradeData::CurrentLevel() const { return platform::PreferenceStore::Instance().GetInt(m_UpgradeName, 0); }

int UpgradeData::LevelIndex() const {
    if (m_Levels.empty()) return 0;
    return std::clamp(CurrentLevel(), 0, static_cast<int>(m_Levels.size()) - 1);
}

bool UpgradeData::IsMaxLevel() const { return CurrentLevel() >= static_cast<int>(m_Levels.size()) - 1; }

int UpgradeData::NextLevelCost() const {
    if (IsMaxLevel()) return -1;
    return m_Levels[static_cast<std::size_t>(LevelIndex() + 1)].Cost;
}

float UpgradeData::CurrentLevelValue() const {
    // A track without levels has no effect rather than reading past the list.
    if (m_Levels.empty()) return 0.0f;
    return m_Levels[static_cast<std::size_t>(LevelIndex())].Value;
}

void UpgradeData::Upgrade() {
    if (IsMaxLevel()) return;
    auto& store = platform::PreferenceStore::Instance();
    // From the level in effect, so a stored level below the list (a damaged -3) rises to the
    // level that was paid for instead of to -2.
    store.SetInt(m_UpgradeName, LevelIndex() + 1);
    store.Save();
    OnUpgrade.Invoke();
}

}  // namespace com::zarvo::cartbrawl::data
