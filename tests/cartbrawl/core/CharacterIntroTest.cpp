/*
 * Checks the intro of a match: characters wait in a pose at an intro point, then walk to their
 * authored place when Do is called. The first frame after a scene is created sets up the waiting
 * state, so the tests step once before they look at it or call Do. From there they step through
 * the walk and compare positions and animator values at known times. Further tests seed the random
 * generator and build scenes of their own to check how poses are shared out and how the dummy's
 * angry state is chosen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <glm/glm.hpp>

#include "cartbrawl/character/CharacterDummyIntro.h"
#include "cartbrawl/character/CharacterIntro.h"
#include "cartbrawl/character/CharacterPlayerIntro.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Rigidbody.h"
#include "support/SceneTestContext.h"

using com::zarvo::cartbrawl::character::CharacterIntro;
using com::zarvo::cartbrawl::character::CharacterPlayerIntro;

namespace {

// Three walkers, their intro points, and a player whose arrow shows during its walk.
// Object 3 does not walk at all. 60 frames a second.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Walker", "position": [4, 1, 0], "components": [
    {"type": "Animator", "m_Controller": {"asset": "animators/Character"}},
    {"type": "Rigidbody", "m_UseGravity": false},
    {"type": "CharacterIntro", "m_IntroPosition": {"ref": 11}, "m_Animator": {"ref": 1, "component": "Animator"}}]},
  {"id": 2, "name": "Player", "position": [0, 1, 4], "components": [
    {"type": "Animator", "m_Controller": {"asset": "animators/Character"}},
    {"type": "Rigidbody", "m_UseGravity": false},
    {"type": "CharacterPlayerIntro", "m_IntroPosition": {"ref": 12}, "m_Animator": {"ref": 2, "component": "Animator"},
     "m_Arrow": {"ref": 20}}]},
  {"id": 3, "name": "Stayer", "position": [-4, 1, 0], "components": [
    {"type": "Animator", "m_Controller": {"asset": "animators/Character"}},
    {"type": "CharacterIntro", "m_RunIntro": false, "m_IntroPosition": {"ref": 13},
     "m_Animator": {"ref": 3, "component": "Animator"}}]},
  {"id": 11, "name": "WalkerIntroPoint", "position": [4, 7, -6]},
  {"id": 12, "name": "PlayerIntroPoint", "position": [-6, 0, 4]},
  {"id": 13, "name": "StayerIntroPoint", "position": [-4, 0, -9]},
  {"id": 20, "name": "Arrow", "parent": 2}
]})";

// Creates the scene afresh for each test but does not step it, so a test has to run the first
// frame itself before the characters stand at their intro points.
class CharacterIntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(kScene, "intro-fixture")->Create(ctx.World());
        walker = scene.Find(1)->GetComponent<CharacterIntro>();
        player = scene.Find(2)->GetComponent<CharacterPlayerIntro>();
        stayer = scene.Find(3)->GetComponent<CharacterIntro>();
    }
    glm::vec3 Position(int id) const { return scene.Find(id)->GetTransform().Position(); }

    test::SceneTestContext ctx;
    platform::SceneInstance scene;
    CharacterIntro* walker = nullptr;
    CharacterPlayerIntro* player = nullptr;
    CharacterIntro* stayer = nullptr;
};

TEST_F(CharacterIntroTest, WalkersWaitAtTheirIntroPointAtTheirOwnHeightFacingTheirPlace) {
    ctx.Step();
    EXPECT_EQ(walker->InitialPosition(), glm::vec3(4, 1, 0));
    // The intro point lies at (4, 7, -6) and the walker at height 1, so it waits at (4, 1, -6): x
    // and z come from the point, y from the walker.
    EXPECT_EQ(walker->IntroPosition(), glm::vec3(4, 1, -6));  // the point's height is not used
    EXPECT_EQ(Position(1), glm::vec3(4, 1, -6));
    const glm::vec3 forward = scene.Find(1)->GetTransform().Forward();
    // The walk leads from z = -6 to z = 0, so facing the authored place means facing +z.
    EXPECT_NEAR(glm::dot(forward, glm::vec3(0, 0, 1)), 1.0f, 1e-4f);
    // a character that does not walk keeps its place
    EXPECT_EQ(Position(3), glm::vec3(-4, 1, 0));
}

TEST_F(CharacterIntroTest, TheWalkTakesTwoPointTwoSecondsAlongAStraightLevelLine) {
    ctx.Step();
    auto* animator = scene.Find(1)->GetComponent<platform::Animator>();
    auto* body = scene.Find(1)->GetComponent<platform::Rigidbody>();
    EXPECT_TRUE(animator->GetBool("Intro"));
    walker->Do();
    EXPECT_FALSE(animator->GetBool("Intro"));
    // The body is kinematic while it walks, so forces and collisions do not push it off the line.
    // It has to be handed back to physics at the end, which is checked last.
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(animator->GetFloat("Speed"), 1.0f);
    EXPECT_FLOAT_EQ(animator->GetFloat("SpeedMultiplier"), 0.8f);
    // (frames after Do, expected z): the first step of the walk happens inside Do, so after
    // 65 more frames 66/60 = 1.1 s have passed and the walker is halfway
    int stepped = 0;
    // The frame counts are totals since Do, so each round steps only the difference: 65 frames,
    // then 54 more. With z = -6 + 6 * t / 2.2, the second entry is t = 120 / 60 = 2 s, which gives
    // about -0.545.
    for (const auto& [frames, z] : {std::pair{65, -3.0f}, std::pair{119, 6.0f * 2.0f / 2.2f - 6.0f}}) {
        SCOPED_TRACE(frames);
        ctx.Step(frames - stepped);
        stepped = frames;
        EXPECT_NEAR(Position(1).z, z, 1e-3f);
        EXPECT_EQ(Position(1).y, 1.0f);
        EXPECT_EQ(Position(1).x, 4.0f);
    }
    // Fifteen more frames bring the time to 2.25 s, just past the 2.2 s of the walk. The position
    // is compared exactly, because the end must land on the authored place without a rounding
    // error.
    ctx.StepSeconds(0.25f);
    EXPECT_EQ(Position(1), glm::vec3(4, 1, 0));
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    EXPECT_FALSE(body->IsKinematic());
}

TEST_F(CharacterIntroTest, ThePlayersArrowShowsDuringTheWalkAndTwoSecondsAfter) {
    ctx.Step();
    platform::SceneObject* arrow = scene.Find(20);
    // The scene does not mark the arrow as inactive, so the player's intro must have hidden it
    // during the first frame.
    EXPECT_FALSE(arrow->ActiveSelf());
    player->Do();
    EXPECT_TRUE(arrow->ActiveSelf());
    // The arrow should last 2.2 s of walking plus 2 s, 4.2 s in total. It is checked on both sides
    // of that moment, at 4.0 s and at 4.3 s.
    ctx.StepSeconds(4.0f);
    EXPECT_TRUE(arrow->ActiveSelf());
    EXPECT_EQ(Position(2), glm::vec3(0, 1, 4));
    ctx.StepSeconds(0.3f);
    EXPECT_FALSE(arrow->ActiveSelf());
}

// Object 3 has an intro point and no Rigidbody, so this also shows that Do works without a body
// when there is no walk.
TEST_F(CharacterIntroTest, ACharacterThatDoesNotWalkStillHoldsAPoseAndOnlyWaits) {
    ctx.Step();
    auto* animator = scene.Find(3)->GetComponent<platform::Animator>();
    EXPECT_TRUE(animator->GetBool("Intro"));
    stayer->Do();
    EXPECT_FALSE(animator->GetBool("Intro"));
    // Speed stays 0 because the walking animation must not play on a character that keeps its
    // place.
    EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
    ctx.StepSeconds(3.0f);
    EXPECT_EQ(Position(3), glm::vec3(-4, 1, 0));
}

TEST(CharacterIntroPoseTest, ThreeIntrosShowThreeDifferentPoses) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // Seeding comes before the scene is created, so that the random choice of poses is the
        // same in each run of the test.
        platform::Random::Seed(seed);
        test::SceneTestContext local;
        platform::LoadContent(local.Engine(), CARTBRAWL_SOURCE_CONTENT);
        platform::SceneInstance s = platform::SceneData::FromString(kScene, "intro-poses")->Create(local.World());
        local.Step();
        std::set<int> poses;
        for (int id : {1, 2, 3}) {
            // Object 2 carries a CharacterPlayerIntro, so this lookup relies on GetComponent
            // finding a derived type through its base.
            auto* intro = s.Find(id)->GetComponent<CharacterIntro>();
            poses.insert(intro->IntroAnimationIndex());
            EXPECT_EQ(s.Find(id)->GetComponent<platform::Animator>()->GetFloat("IntroAnimation"),
                      static_cast<float>(intro->IntroAnimationIndex()));
        }
        // Three characters can fill a set of three values only if no two share a pose. Each seed
        // builds a new scene, so the poses taken in the previous one must not count against it.
        EXPECT_EQ(poses, (std::set<int>{0, 1, 2}));
    }
}

TEST(CharacterDummyIntroTest, TheAngryChanceIsNeverAtZeroAndAlwaysAtOne) {
    // At the two ends of the range the result cannot depend on the number drawn, so the test holds
    // for any seed. Values in between would make it a matter of chance.
    for (const auto& [chance, angry] : {std::pair{0.0f, false}, std::pair{1.0f, true}}) {
        for (unsigned seed : {7u, 8u, 9u}) {
            platform::Random::Seed(seed);
            test::SceneTestContext local;
            platform::LoadContent(local.Engine(), CARTBRAWL_SOURCE_CONTENT);
            // The chance is spliced in as text; std::to_string writes 0 and 1 as 0.000000 and
            // 1.000000, which are valid JSON numbers.
            const std::string json = R"({"objects": [{"id": 1, "name": "Dummy", "components": [
              {"type": "Animator", "m_Controller": {"asset": "animators/Character"}},
              {"type": "CharacterDummyIntro", "m_ChangeToAngry": )" +
                                     std::to_string(chance) + "}]}]}";
            platform::SceneInstance s = platform::SceneData::FromString(json, "dummy")->Create(local.World());
            local.Step();
            auto* animator = s.Find(1)->GetComponent<platform::Animator>();
            EXPECT_EQ(animator->GetBool("Angry"), angry) << chance;
            // The start time is random as well, so only its range from 0 to 1 is checked.
            const float start = animator->GetFloat("StartTime");
            EXPECT_GE(start, 0.0f);
            EXPECT_LE(start, 1.0f);
        }
    }
}

}  // namespace

namespace {

TEST(CharacterIntroPoseTest, AFourthIntroRepeatsOneOfTheThreePosesAfterTheFirstThreeTookOneEach) {
    for (unsigned seed : {11u, 12u, 13u, 14u}) {
        SCOPED_TRACE(seed);
        platform::Random::Seed(seed);
        test::SceneTestContext local;
        platform::LoadContent(local.Engine(), CARTBRAWL_SOURCE_CONTENT);
        std::string json = R"({"objects": [)";
        // Builds four equal characters, with a comma before each object but the first to keep the
        // JSON valid. The animator reference uses the object's own id, so each intro drives its
        // own animator.
        for (int id = 1; id <= 4; ++id) {
            if (id > 1) json += ",";
            json += R"({"id": )" + std::to_string(id) + R"(, "name": "Shopper", "components": [
              {"type": "Animator", "m_Controller": {"asset": "animators/Character"}},
              {"type": "CharacterIntro", "m_RunIntro": false, "m_Animator": {"ref": )" + std::to_string(id) +
                    R"(, "component": "Animator"}}]})";
        }
        json += "]}";
        platform::SceneInstance s = platform::SceneData::FromString(json, "four-intros")->Create(local.World());
        local.Step();
        // The first three are collected apart from the fourth: a set of all four would still be
        // {0, 1, 2} if two of the first three shared a pose and the fourth had the missing one.
        std::set<int> firstThree;
        for (int id = 1; id <= 3; ++id) firstThree.insert(s.Find(id)->GetComponent<CharacterIntro>()->IntroAnimationIndex());
        EXPECT_EQ(firstThree, (std::set<int>{0, 1, 2}));
        const auto* fourth = s.Find(4)->GetComponent<CharacterIntro>();
        // With the three poses used up, the fourth may repeat any of them. The test accepts each
        // index from 0 to 2 but still requires the character to hold a pose.
        EXPECT_GE(fourth->IntroAnimationIndex(), 0);
        EXPECT_LE(fourth->IntroAnimationIndex(), 2);
        EXPECT_TRUE(s.Find(4)->GetComponent<platform::Animator>()->GetBool("Intro"));
    }
}

// Has a suite name of its own because gtest does not allow TEST and TEST_F to share one, and this
// test needs a different frame time from the fixture's.
TEST(CharacterIntroTest2, TheWalkEndsExactlyAtTheAuthoredPlaceFacingFromTheIntroPoint) {
    // Frames that never add up to 2.2 s exactly: the last step overshoots and is put right.
    test::SceneTestContext local(0.07f);
    platform::LoadContent(local.Engine(), CARTBRAWL_SOURCE_CONTENT);
    platform::SceneInstance s = platform::SceneData::FromString(R"({"objects": [
      {"id": 1, "name": "Walker", "position": [2.5, 0.25, -1.5], "components": [
        {"type": "Animator", "m_Controller": {"asset": "animators/Character"}},
        {"type": "Rigidbody", "m_UseGravity": false},
        {"type": "CharacterIntro", "m_IntroPosition": {"ref": 2}, "m_Animator": {"ref": 1, "component": "Animator"}}]},
      {"id": 2, "name": "Point", "position": [-3.5, 9, 6.5]}]})",
                                                                 "walk-end")->Create(local.World());
    local.Step();
    s.Find(1)->GetComponent<CharacterIntro>()->Do();
    // At 0.07 s a frame, 31 frames make 2.17 s and 32 make 2.24 s, so no frame ends at 2.2 s. The
    // wait of 2.3 s covers the overshooting step.
    local.StepSeconds(2.3f);
    EXPECT_EQ(s.Find(1)->GetTransform().Position(), glm::vec3(2.5f, 0.25f, -1.5f));
    // The way from the point to the place is (6, 0, -8), so the expected facing is (0.6, 0, -0.8).
    // The point's height of 9 plays no part, otherwise the character would end up tilted.
    const glm::vec3 expected = glm::normalize(glm::vec3(2.5f - -3.5f, 0.0f, -1.5f - 6.5f));
    EXPECT_NEAR(glm::dot(s.Find(1)->GetTransform().Forward(), expected), 1.0f, 1e-4f);
}

}  // namespace
