// Every shipped level that starts with the countdown walks the player's character in from
// its intro point to its place, points at its drop area with a pulsing caption, and has
// signs swinging over its walls.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPlayerIntro.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "platform/engine/Content.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/WorldText.h"
#include "cartbrawl/utils/LoopRotationSinusoid.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {

namespace ch = com::zarvo::cartbrawl::character;

// The parameter is a scene name. Each test runs once per level with an engine of its own, and
// calls Load itself.
class ShippedLevelStartTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    }

    // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop as well. The load is a request, and the two frames let it happen before the world is
    // examined.
    void Load() {
        const int scene = ctx.Engine().GetSceneSource()->IndexOf(GetParam());
        ASSERT_GE(scene, 0);
        ctx.Engine().RequestSceneLoad(scene);
        ctx.Step(2);
    }

    test::SceneTestContext ctx{1.0f / 60.0f};
    test::TempDataFolder m_data{"intro-levels"};
};

// Searches the shared list of characters and gives the first that is a player, or null when there
// is none.
ch::CharacterPlayer* ThePlayer() {
    for (ch::Character* c : ch::Character::All)
        if (auto* player = dynamic_cast<ch::CharacterPlayer*>(c)) return player;
    return nullptr;
}

// Found by its exact wording, so changing the caption in the levels makes this return null and the
// test stop.
platform::WorldText* Caption(const com::zarvo::cartbrawl::product::DropArea& area) {
    for (platform::WorldText* text : area.Object().GetComponentsInChildren<platform::WorldText>(true))
        if (text->Text() == "DROP HERE") return text;
    return nullptr;
}

TEST_P(ShippedLevelStartTest, ThePlayerWalksInDuringTheCountdownAndStartsAtItsAuthoredPlace) {
    ASSERT_NO_FATAL_FAILURE(Load());
    ch::CharacterPlayer* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    auto* intro = player->GetComponent<ch::CharacterPlayerIntro>();
    ASSERT_NE(intro, nullptr);
    const glm::vec3 from = intro->IntroPosition();
    const glm::vec3 place = intro->InitialPosition();
    // The points must be well apart, or the checks of the walk and its direction below would mean
    // little.
    EXPECT_GT(glm::distance(from, place), 2.0f) << "the level gives the player no intro point";
    EXPECT_EQ(from.y, place.y);
    const glm::vec3 waiting = player->GetTransform().Position();
    EXPECT_NEAR(waiting.x, from.x, 1e-3f);
    EXPECT_NEAR(waiting.z, from.z, 1e-3f);

    auto* controller = com::zarvo::cartbrawl::core::GameController::Instance();
    bool started = false;
    controller->OnGameStart.AddListener(&started, [&started] { started = true; });
    platform::WorldText* caption = Caption(*player->DropArea());
    ASSERT_NE(caption, nullptr);
    // Taken before the start, as the colour the pulse is compared with.
    const glm::vec4 captionColor = caption->Color();
    controller->TryToStartGame();

    ctx.StepSeconds(1.1f);
    const glm::vec3 halfway = player->GetTransform().Position();
    // Midway along the path both distances agree. Near either end they would differ by almost the
    // whole walk, which is over 2 m.
    EXPECT_NEAR(glm::distance(halfway, from), glm::distance(halfway, place), 0.2f);
    EXPECT_NE(caption->Color(), captionColor) << "the player's drop-area caption does not pulse";

    // 2.3 s in, the walk is over but the countdown is not, so arrival is checked before the match
    // can move anyone.
    ctx.StepSeconds(1.2f);
    EXPECT_FALSE(started);
    const glm::vec3 walkEnd = player->GetTransform().Position();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(walkEnd[axis], place[axis], 1e-3f) << "axis " << axis;
    EXPECT_FALSE(player->GetComponent<platform::Rigidbody>()->IsKinematic());
    // The height is zeroed to compare headings on the floor only. A dot product within 0.001 of 1
    // allows about 2.5 degrees of error.
    const glm::vec3 walked = glm::normalize(glm::vec3(place.x - from.x, 0.0f, place.z - from.z));
    EXPECT_NEAR(glm::dot(player->RotationModel()->Forward(), walked), 1.0f, 1e-3f);

    // 3.1 s in, just past the countdown. The body is no longer kinematic, and the place is held to
    // 1 cm instead of 1 mm.
    ctx.StepSeconds(0.8f);
    ASSERT_TRUE(started);
    const glm::vec3 atStart = player->GetTransform().Position();
    EXPECT_NEAR(atStart.x, place.x, 1e-2f);
    EXPECT_NEAR(atStart.z, place.z, 1e-2f);
}

TEST_P(ShippedLevelStartTest, SignsSwingOverTheArena) {
    ASSERT_NO_FATAL_FAILURE(Load());
    const auto swings = ctx.World().FindAll<LoopRotationSinusoid>();
    ASSERT_GE(swings.size(), 2u);
    std::vector<glm::quat> before;
    // Kept in the order of swings, so the same index pairs a sign with its earlier rotation.
    for (const LoopRotationSinusoid* swing : swings) before.push_back(swing->GetTransform().LocalRotation());
    ctx.StepSeconds(0.4f);
    for (std::size_t i = 0; i < swings.size(); ++i) {
        const glm::quat now = swings[i]->GetTransform().LocalRotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle turned, so 0.99999 asks for a turn of roughly
        // half a degree or more.
        EXPECT_LT(std::abs(glm::dot(now, before[i])), 0.99999f) << swings[i]->Object().Name() << " hangs still";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, ShippedLevelStartTest,
                         ::testing::Values("Level 1", "Level 2", "Level 3", "Level 4", "Level 5", "Level 6",
                                           "Level 7", "Level 8", "Level 9", "Level 10", "Level 11", "Level Bonus"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // GoogleTest does not accept spaces in test names, so "Level 10"
                             // becomes "Level10"; the names must also stay unique.
                             std::erase(name, ' ');
                             return name;
                         });

}  // namespace
