// Seeded whole matches watched for bodies that do not stay where they belong: no drift of a
// character given no input, nothing beyond the walls or below the floor, nobody thrown high,
// and nothing counted after the end that a character was still carrying.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "app/SteadinessWatch.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/input/InputSystem.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {


struct MatchCase {
    const char* scene;
    std::uint64_t seed;
};

class SteadyMatch : public ::testing::TestWithParam<MatchCase> {
protected:
    void SetUp() override {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    }
    test::SceneTestContext ctx{1.0f / 60.0f};
    test::TempDataFolder m_data{"steady-match"};
};

// A launch throws a character several metres up; a push's fall stays near the floor.
constexpr float kNoLaunchHeight = 1.5f;

TEST_P(SteadyMatch, BodiesStayWhereTheyBelong) {
    const MatchCase c = GetParam();
    platform::Random::Seed(c.seed);
    const int scene = ctx.Engine().GetSceneSource()->IndexOf(c.scene);
    ASSERT_GE(scene, 0) << c.scene;
    auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
    app::AutoplayBot& bot = app::AutoplayBot::Install(ctx.Engine(), input->Scripted(), c.seed);
    bool ended = false;
    const app::SteadinessWatch::Report r = app::SteadinessWatch::Play(ctx.Engine(), bot, scene, 5.0f, 150 * 60, &ended);
    ASSERT_TRUE(ended) << "the match did not end";
    EXPECT_LT(r.maxIdleDrift, 0.01f) << r.driftWho << " drifted at " << r.maxIdleDrift << " m/s";
    EXPECT_EQ(r.outsideWalls, 0) << r.firstProblem;
    EXPECT_EQ(r.belowFloor, 0) << r.firstProblem;
    EXPECT_LT(r.highest, kNoLaunchHeight) << r.highestWho << " reached " << r.highest << " m at " << r.highestAt << " s";
    EXPECT_EQ(r.lateByCharacters, 0) << r.firstProblem;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SteadyMatch,
                         ::testing::Values(MatchCase{"Level 1", 11}, MatchCase{"Level 4", 12}, MatchCase{"Level 9", 13}),
                         [](const auto& info) {
                             std::string name = std::string(info.param.scene) + "_" + std::to_string(info.param.seed);
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

}  // namespace
