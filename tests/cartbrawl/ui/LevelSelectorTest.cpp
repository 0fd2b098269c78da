// The level order over the finished-match count, on a build of 13 scenes: the fixed opening,
// the bonus every fifth match, draws without repetition, the refill, and a restart.
#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/ui/LevelSelector.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/Haptics.h"
#include "platform/services/PreferenceStore.h"
#include "support/SceneTestContext.h"

namespace {

constexpr int kScenes = 13;  // level select, levels 1 to 11, bonus
constexpr int kBonus = kScenes - 1;

/// A build of `count` empty scenes; scene 0 holds the level selector.
class FixtureScenes : public platform::SceneSource {
public:
    explicit FixtureScenes(int count) : m_count(count) {}
    int Count() const override { return m_count; }
    std::string NameAt(int index) const override { return index == 0 ? "Level Select" : "Scene " + std::to_string(index); }
    int IndexOf(std::string_view name) const override {
        for (int i = 0; i < m_count; ++i)
            if (NameAt(i) == name) return i;
        return -1;
    }
    std::unique_ptr<platform::PreparedScene> Prepare(int index) override {
        struct Scene : platform::PreparedScene {
            explicit Scene(int i) : index(i) {}
            void Instantiate(platform::World& world) override {
                platform::SceneObject& o = world.CreateObject(index == 0 ? "LevelSelector" : "Level");
                if (index == 0) o.AddComponent<LevelSelector>();
            }
            int index;
        };
        return std::make_unique<Scene>(index);
    }

private:
    int m_count;
};

class LevelSelectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::PreferenceStore::CloseInstance();
        LevelSelector::LevelsToSort.clear();  // a fresh start of the application
        platform::Random::Seed(7);
    }
    void TearDown() override {
        LevelSelector::LevelsToSort.clear();
        platform::PreferenceStore::CloseInstance();
    }
};

struct Fixed {
    int gamesPlayed;
    int scene;
};

TEST_F(LevelSelectorTest, OneRunFromAFreshInstallFollowsTheOrderDrawsWithoutRepeatsAndRefills) {
    // The fixed part, then draws; a 0 means "drawn".
    const std::vector<Fixed> order = {{0, 1},  {1, 2},  {2, 3},  {3, 4},  {4, kBonus}, {5, 5},  {6, 6},
                                      {7, 7},  {8, 8},  {9, kBonus}, {10, 9}, {11, 0}, {12, 0}, {13, 0},
                                      {14, kBonus}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, kBonus}, {20, 0},
                                      {21, 0}, {22, 0}, {23, 0}, {24, kBonus}, {25, 0}};
    std::vector<int> drawn;
    for (const Fixed& step : order) {
        SCOPED_TRACE("GamesPlayed " + std::to_string(step.gamesPlayed));
        const int scene = LevelSelector::PickScene(step.gamesPlayed, kScenes);
        if (step.scene != 0) {
            EXPECT_EQ(scene, step.scene);
            continue;
        }
        EXPECT_GE(scene, 2);
        EXPECT_LE(scene, kScenes - 2);
        drawn.push_back(scene);
    }
    // The fixed picks took 2 to 9 out of the list: the first two draws are 10 and 11.
    ASSERT_EQ(drawn.size(), 12u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.begin() + 2), (std::set<int>{10, 11}));
    // Then the list is refilled once and drawn empty: every regular level once.
    const std::set<int> refill(drawn.begin() + 2, drawn.end());
    EXPECT_EQ(refill.size(), 10u);
    EXPECT_EQ(*refill.begin(), 2);
    EXPECT_EQ(*refill.rbegin(), 11);
}

TEST_F(LevelSelectorTest, ARestartForgetsWhatWasPlayedSoAnyRegularLevelCanBeDrawn) {
    std::set<int> withoutRestart;
    std::set<int> afterRestart;
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        platform::Random::Seed(seed);
        LevelSelector::LevelsToSort.clear();
        for (int g = 1; g <= 10; ++g) LevelSelector::PickScene(g, kScenes);
        withoutRestart.insert(LevelSelector::PickScene(11, kScenes));
        LevelSelector::LevelsToSort.clear();  // the application ends and starts again
        afterRestart.insert(LevelSelector::PickScene(11, kScenes));
    }
    EXPECT_EQ(withoutRestart, (std::set<int>{10, 11}));
    EXPECT_GT(afterRestart.size(), 2u);
    EXPECT_GE(*afterRestart.begin(), 2);
    EXPECT_LE(*afterRestart.rbegin(), 11);
    EXPECT_TRUE(std::any_of(afterRestart.begin(), afterRestart.end(), [](int s) { return s < 10; }));
}

TEST_F(LevelSelectorTest, TheLevelSelectSceneInitialisesHapticsAndLoadsTheNextLevelAtOnce) {
    for (const Fixed& c : std::vector<Fixed>{{0, 1}, {4, kBonus}, {10, 9}}) {
        SCOPED_TRACE("GamesPlayed " + std::to_string(c.gamesPlayed));
        test::SceneTestContext ctx;
        ctx.Engine().SetSceneSource(std::make_unique<FixtureScenes>(kScenes));
        com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(c.gamesPlayed);
        ctx.Engine().RequestSceneLoad(0);
        ctx.Step(1);  // the selector starts in its first frame and asks for the level
        EXPECT_TRUE(platform::Haptics::IsInitialized());
        EXPECT_EQ(ctx.Engine().ActiveSceneIndex(), 0);
        ctx.Step(1);
        EXPECT_EQ(ctx.Engine().ActiveSceneIndex(), c.scene);
    }
}

TEST_F(LevelSelectorTest, ABuildTooSmallForTheOrderIsNamedAndStillPlaysItsFirstLevel) {
    EXPECT_EQ(LevelSelector::CheckBuild(11), "");
    const std::string message = LevelSelector::CheckBuild(3);
    EXPECT_NE(message.find("3 scenes"), std::string::npos) << message;
    EXPECT_NE(message.find("at least 11"), std::string::npos) << message;

    test::SceneTestContext ctx;
    ctx.Engine().SetSceneSource(std::make_unique<FixtureScenes>(3));
    com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(2);  // would ask for scene 3
    ctx.Engine().RequestSceneLoad(0);
    ctx.Step(2);
    EXPECT_EQ(ctx.Engine().ActiveSceneIndex(), 1);
    EXPECT_TRUE(ctx.Log().Contains("[LevelSelector] no scene 3 in the build"));
}

}  // namespace
