#pragma once
#include <string>
#include <vector>

#include "cartbrawl/data/UpgradeLevelData.h"
#include "platform/core/Event.h"
#include "platform/data/DataAsset.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::data {

/// A permanent, level-based improvement bought with money. The level reached is stored in
/// the preference store under the track's name; every property reads it afresh.
class UpgradeData : public platform::DataAsset {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Raised after the level rose.
    platform::Event<> OnUpgrade;

    const std::string& UpgradeName() const { return m_UpgradeName; }
    int CurrentLevel() const;
    bool IsMaxLevel() const;
    /// -1 at the last level, else the cost of the next level.
    int NextLevelCost() const;
    float CurrentLevelValue() const;
    const std::vector<UpgradeLevelData>& Levels() const { return m_Levels; }

    /// Raises the stored level by one unless at the last level. Paying is the caller's job.
    void Upgrade();

private:
    /// The stored level, kept inside the authored levels (a shortened list caps it).
    int LevelIndex() const;

    std::string m_UpgradeName;
    std::vector<UpgradeLevelData> m_Levels;
};

}  // namespace com::zarvo::cartbrawl::data
