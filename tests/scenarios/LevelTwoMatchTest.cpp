// One whole seeded match on the four-team level, the player's character driven by the
// autoplay bot through the pointer, as `cartbrawl --headless --autoplay` plays it.
#include <cstdlib>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterAI.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/ui/GameOverScreen.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/Transform.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {

namespace ch = com::zarvo::cartbrawl::character;

// The four-team hall of shelves and checkouts (once the second level, now the ninth).
constexpr const char* kScene = "Level 9";
constexpr float kArenaHalf = 18.0f;  // the floor's half width; walls stand just outside
constexpr float kStuckSeconds = 5.0f;
constexpr float kStuckDistance = 0.5f;

/// Watches one character: one that wants to go somewhere must get half a metre from where
/// it stood within five seconds.
struct Watch {
    glm::vec3 origin{0.0f};
    float since = -1.0f;
};

class LevelTwoMatch : public ::testing::Test {
protected:
    void SetUp() override {
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    }

    test::SceneTestContext ctx{1.0f / 60.0f};
    test::TempDataFolder m_data{"level2-match"};
};

/// Whether the character is trying to get somewhere now.
bool WantsToMove(ch::Character& c, const platform::ScriptedPointer& pointer) {
    const ch::CharacterPushBehaviour* push = c.GetComponent<ch::CharacterPushBehaviour>();
    if (push && (push->IsFalling() || push->IsBeingPushed())) return false;
    if (dynamic_cast<ch::CharacterPlayer*>(&c)) return pointer.IsHeld();
    const auto* agent = c.GetComponent<platform::NavMeshAgent>();
    return agent && agent->Enabled() && !agent->IsStopped() && agent->HasPath();
}

class LevelTwoSeededMatch : public LevelTwoMatch, public ::testing::WithParamInterface<std::uint64_t> {};

TEST_P(LevelTwoSeededMatch, EveryTeamScoresAndNobodyLeavesTheArenaOrStaysStuck) {
    const std::uint64_t seed = GetParam();
    platform::Random::Seed(seed);
    const int scene = ctx.Engine().GetSceneSource()->IndexOf(kScene);
    ASSERT_GE(scene, 0);
    auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
    app::AutoplayBot& bot = app::AutoplayBot::Install(ctx.Engine(), input->Scripted(), seed);
    ctx.Engine().RequestSceneLoad(scene);
    ctx.Step(1);

    auto* controller = com::zarvo::cartbrawl::core::GameController::Instance();
    ASSERT_NE(controller, nullptr);
    bool started = false;
    controller->OnGameStart.AddListener(&started, [&started] { started = true; });

    // Who plays: one player's character and at least five rivals over four teams.
    std::map<int, int> perTeam;
    int rivals = 0;
    std::map<ch::Character*, glm::vec3> startPositions;
    for (ch::Character* c : ch::Character::All) {
        perTeam[static_cast<int>(c->CharacterTeam()->Type())]++;
        if (dynamic_cast<ch::CharacterAI*>(c)) ++rivals;
        startPositions[c] = c->GetTransform().Position();
    }
    EXPECT_EQ(perTeam.size(), 4u);
    EXPECT_GE(rivals, 5);

    std::map<ch::Character*, Watch> watches;
    int frames = 0;
    while (!bot.Finished() && frames < 100 * 60) {
        ctx.Step(1);
        ++frames;
        const float now = static_cast<float>(ctx.Engine().GameTime());
        for (ch::Character* c : ch::Character::All) {
            const glm::vec3 p = c->GetTransform().Position();
            ASSERT_LE(std::abs(p.x), kArenaHalf) << c->Object().Name() << " left the arena at " << now;
            ASSERT_LE(std::abs(p.z), kArenaHalf) << c->Object().Name() << " left the arena at " << now;
            ASSERT_GT(p.y, -0.5f) << c->Object().Name() << " fell through the floor at " << now;
            if (!started && dynamic_cast<ch::CharacterAI*>(c)) {
                // Before the match nothing a rival is told moves it.
                ASSERT_LT(glm::distance(p, startPositions[c]), 1e-3f) << c->Object().Name() << " moved before the start";
            }
            Watch& w = watches[c];
            if (!started || !WantsToMove(*c, input->Scripted())) {
                w.since = -1.0f;
                continue;
            }
            // Progress is getting half a metre from where the watch began; then it begins anew.
            if (w.since < 0.0f || glm::distance(p, w.origin) >= kStuckDistance) {
                w = Watch{p, now};
            } else if (now - w.since > kStuckSeconds) {
                ADD_FAILURE() << c->Object().Name() << " stuck near (" << p.x << ", " << p.z << ") from " << w.since << " s";
                w = Watch{p, now};
            }
        }
    }
    ASSERT_TRUE(bot.Finished()) << "the match did not end";
    EXPECT_TRUE(started);

    const app::AutoplayBot::Result& result = bot.LastResult();
    EXPECT_EQ(result.scene, kScene);
    EXPECT_EQ(result.playerTeam, "Team1");
    ASSERT_EQ(result.scores.size(), 4u);
    for (const auto& [team, score] : result.scores) EXPECT_GT(score, 0) << team << " never scored";
    // The line holds the scores the result screen ranked and paid, with every product
    // thrown at the end counted (read now, a score would use the next match's multiplier).
    const auto* screen = ctx.World().FindAll<com::zarvo::cartbrawl::ui::GameOverScreen>().front();
    ASSERT_TRUE(screen->HasCounted());
    EXPECT_EQ(result.scores, screen->FinalScores());
    for (const ch::TeamScore* score : ch::TeamScore::All) {
        const std::string team(ch::CharacterTeam::TypeName(score->CharacterTeam()->Type()));
        EXPECT_EQ(result.scores.at(team), score->CharacterDropArea()->ProductsValue()) << team;  // first match: x1
    }
    EXPECT_FLOAT_EQ(result.paid, static_cast<float>(result.scores.at("Team1")));
    EXPECT_EQ(result.gamesPlayed, 1);
    EXPECT_EQ(result.level, ctx.Engine().GetSceneSource()->IndexOf("Level 9"));
    // 3 s of start countdown and the authored 90 s of play.
    EXPECT_NEAR(result.simSeconds, 93.0, 0.2);
}

INSTANTIATE_TEST_SUITE_P(Seeds, LevelTwoSeededMatch, ::testing::Values(11u, 12u, 13u));

TEST_F(LevelTwoMatch, FromTheFourthMatchOnTheBotPicksABoostBeforeTheCountdown) {
    using com::zarvo::cartbrawl::data::Buff;
    using com::zarvo::cartbrawl::PlayerData;
    PlayerData::SetGamesPlayed(3);
    auto& speed = static_cast<Buff&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, "buffs/SpeedBuff"));
    auto& carry = static_cast<Buff&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, "buffs/CarryBuff"));
    speed.SetIsActive(false);
    carry.SetIsActive(false);
    auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
    app::AutoplayBot::Install(ctx.Engine(), input->Scripted(), 4);  // an even seed takes the speed boost
    ctx.Engine().RequestSceneLoad(ctx.Engine().GetSceneSource()->IndexOf(kScene));
    ctx.Step(1);
    bool started = false;
    com::zarvo::cartbrawl::core::GameController::Instance()->OnGameStart.AddListener(&started, [&started] { started = true; });
    ctx.StepSeconds(5.0f);
    EXPECT_TRUE(started);
    EXPECT_TRUE(speed.IsActive());
    EXPECT_FALSE(carry.IsActive());
    speed.SetIsActive(false);
    carry.SetIsActive(false);
}

TEST_F(LevelTwoMatch, ShelvesAndCountersStandOutsideTheWalkableMesh) {
    ctx.Engine().RequestSceneLoad(ctx.Engine().GetSceneSource()->IndexOf(kScene));
    ctx.Step(1);
    const platform::NavMesh* mesh = ctx.Engine().FindSystem<platform::NavigationSystem>()->Mesh();
    ASSERT_NE(mesh, nullptr);
    int obstacles = 0;
    for (platform::BoxCollider* box : ctx.World().FindAll<platform::BoxCollider>()) {
        const std::string& name = box->Object().Name();
        if (name.rfind("Shelf", 0) != 0 && name.rfind("Checkout", 0) != 0) continue;
        ++obstacles;
        const platform::Bounds b = box->Bounds();
        glm::vec3 nearest;
        ASSERT_TRUE(mesh->NearestPoint({b.center.x, 0.0f, b.center.z}, nearest));
        // The walkable point nearest the middle of an obstacle lies beside it, not on or under
        // it: further off than half its thickness (each is a metre thick) plus a margin.
        EXPECT_GT(glm::length(glm::vec2(nearest.x - b.center.x, nearest.z - b.center.z)), 0.7f) << name;
        EXPECT_LT(nearest.y, 0.5f) << name << ": its top is walkable";
    }
    EXPECT_GE(obstacles, 8);
    // The drop areas sit in the four corners.
    int corners = 0;
    for (const ch::TeamScore* score : ch::TeamScore::All) {
        const glm::vec3 p = score->GetTransform().Position();
        corners += std::abs(p.x) > 10.0f && std::abs(p.z) > 10.0f ? 1 : 0;
    }
    EXPECT_EQ(corners, 4);
}

/// Plays one whole autoplay match of the four-team hall in a fresh engine; the line without wall time.
std::string PlayOnce(std::uint64_t seed) {
    const test::TempDataFolder data{"level2-replay"};
    std::string line;
    {
        test::SceneTestContext ctx{1.0f / 60.0f};
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        platform::Random::Seed(seed);
        auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
        app::AutoplayBot& bot = app::AutoplayBot::Install(ctx.Engine(), input->Scripted(), seed);
        ctx.Engine().RequestSceneLoad(ctx.Engine().GetSceneSource()->IndexOf(kScene));
        for (int i = 0; i < 100 * 60 && !bot.Finished(); ++i) ctx.Step(1);
        if (bot.Finished()) line = bot.LastResult().Json(0.0);
    }
    return line;
}

TEST(AutoplayReplay, TheSameSeedPlaysTheSameMatch) {
    const std::string first = PlayOnce(21);
    ASSERT_FALSE(first.empty()) << "the match did not end";
    EXPECT_EQ(PlayOnce(21), first);
}

TEST(AutoplayResult, OneJsonLineWithNullWhenNobodyScored) {
    app::AutoplayBot::Result r;
    r.scene = "Level \"2\"";
    r.seed = 5;
    r.scores = {{"Team1", 0}, {"Team2", 0}};
    r.playerTeam = "Team1";
    r.simSeconds = 93.0;
    r.level = 2;
    r.paid = 10.5f;
    r.wallet = 110.5f;
    r.gamesPlayed = 4;
    EXPECT_EQ(r.Json(1.25),
              "{\"scene\": \"Level \\\"2\\\"\", \"level\": 2, \"seed\": 5, \"scores\": {\"Team1\": 0, \"Team2\": 0}, "
              "\"player_team\": \"Team1\", \"winner\": null, \"win\": false, \"paid\": 10.50, \"wallet\": 110.50, "
              "\"games_played\": 4, \"sim_seconds\": 93.00, \"wall_seconds\": 1.250}");
    r.winner = "Team2";
    EXPECT_NE(r.Json(0.0).find("\"winner\": \"Team2\""), std::string::npos);
}

}  // namespace
