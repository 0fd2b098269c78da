/*
 * Checks which analytics events the match helper sends, with what text and in what order, and when
 * the Facebook initializer starts and activates the social service. Both services keep their
 * records in static state that outlives a test, so the tests reset the one they read before acting
 * on it. Sent events are flattened to strings, so one comparison covers kind, status, name and
 * order.
 */
#include <gtest/gtest.h>

#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/services/AnalyticsHelper.h"
#include "cartbrawl/services/FacebookInitializer.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/SocialService.h"
#include "platform/services/PreferenceStore.h"
#include "support/SceneTestContext.h"

using platform::AnalyticsService;

namespace {

std::vector<std::string> Sent() {
    std::vector<std::string> out;
    // An event with an empty status leaves two spaces in a row, which is why the expected design
    // events read "design  GameStart:".
    for (const auto& e : AnalyticsService::Sent()) out.push_back(e.kind + " " + e.status + " " + e.name);
    return out;
}

class AnalyticsHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // FirstLostMatchIsLevelOneAndFails stores no games count and expects level 1, so a count
        // set by another test must not carry over into it.
        platform::PreferenceStore::CloseInstance();
        AnalyticsService::Reset();
    }
    void TearDown() override { platform::PreferenceStore::CloseInstance(); }
};

TEST_F(AnalyticsHelperTest, StartAndWonEndReportTheSceneAndTheLevelNumber) {
    test::SceneTestContext ctx;
    // Four games played make the running match number 5, the level expected in both the start and
    // the end events.
    com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(4);
    AnalyticsHelper::GameStart();
    AnalyticsHelper::GameEnd(true);
    // No scene is loaded in this fixture, so the scene name is empty.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          "progression start ", "design  GameStart:", "progression start 5", "design  GameStart:Level5",
                          "progression complete ", "design  GameEnd::Win", "progression complete 5",
                          "design  GameEnd:Level5:Win"}));
    EXPECT_TRUE(ctx.Log().Contains("[Analytics] GameStart:Level5"));
    EXPECT_TRUE(ctx.Log().Contains("[Analytics] GameEnd:Level5:Win"));
}

TEST_F(AnalyticsHelperTest, FirstLostMatchIsLevelOneAndFails) {
    test::SceneTestContext ctx;
    AnalyticsHelper::GameEnd(false);
    // Entries 0 and 1 are the pair sent without a level number, so the pair with the level sits at
    // 2 and 3. No games played gives level 0 + 1 = 1.
    EXPECT_EQ(Sent()[2], "progression fail 1");
    EXPECT_EQ(Sent()[3], "design  GameEnd:Level1:Lose");
}

TEST_F(AnalyticsHelperTest, ExtraTimeSendsOneDesignEventAndLogsNothing) {
    test::SceneTestContext ctx;
    // Drops anything logged while the context was being set up, so the empty check below speaks
    // for ExtraTime alone.
    ctx.Log().Clear();
    AnalyticsHelper::ExtraTime();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"design  ExtraTime:"}));
    EXPECT_TRUE(ctx.Log().Lines().empty());
}

TEST(FacebookInitializerTest, ActivatesOnStartAndOnEveryResumeAndKeepsOneInstance) {
    platform::SocialService::Reset();
    test::SceneTestContext ctx;
    com::zarvo::orbitpen::Facebook::FacebookInitializer::Create();
    EXPECT_EQ(platform::SocialService::Initializations(), 1);
    EXPECT_EQ(platform::SocialService::Activations(), 1);
    com::zarvo::orbitpen::Facebook::FacebookInitializer::Create();  // a second one removes itself
    ctx.Step();
    EXPECT_EQ(ctx.World().FindAll<com::zarvo::orbitpen::Facebook::FacebookInitializer>().size(), 1u);
    ctx.Engine().SetApplicationPaused(true);
    EXPECT_EQ(platform::SocialService::Activations(), 1);
    ctx.Engine().SetApplicationPaused(false);
    // A second resume with no pause in between still activates: 1 from the start, 0 from the pause
    // and 2 from the resumes make 3.
    ctx.Engine().SetApplicationPaused(false);
    EXPECT_EQ(platform::SocialService::Activations(), 3);
    ctx.World().UnloadScene();  // it survives scene changes
    EXPECT_EQ(ctx.World().FindAll<com::zarvo::orbitpen::Facebook::FacebookInitializer>().size(), 1u);
}

TEST(FacebookInitializerTest, NoActivationUntilInitialisationCompletes) {
    platform::SocialService::Reset();
    // While completion is held, Create starts an initialisation that does not report back, so it
    // counts as an initialisation but brings no activation.
    platform::SocialService::SetHoldCompletion(true);
    test::SceneTestContext ctx;
    com::zarvo::orbitpen::Facebook::FacebookInitializer::Create();
    EXPECT_EQ(platform::SocialService::Activations(), 0);
    platform::SocialService::SetHoldCompletion(false);
    ctx.Engine().SetApplicationPaused(false);  // the next resume initialises again
    EXPECT_EQ(platform::SocialService::Initializations(), 2);
    EXPECT_EQ(platform::SocialService::Activations(), 1);
}

}  // namespace
