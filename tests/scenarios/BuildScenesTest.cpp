// Every scene of the build, as shipped: it loads without an error; a level bakes a walkable
// mesh with its furniture cut out and its characters and drop areas on it; and a seeded
// autoplay match plays through to the end with nobody leaving the floor.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/AutoplayBot.h"
#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/tutorial/TutorialController.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/services/PreferenceStore.h"
#include "support/SceneTestContext.h"

namespace {

namespace ch = com::zarvo::cartbrawl::character;
namespace fs = std::filesystem;

/// Runs `body` for each scene of the build in an engine of its own with a fresh save.
void ForEachScene(const std::function<void(test::SceneTestContext&, int, const std::string&)>& body) {
    int count = 0;
    for (int index = 0;; ++index) {
        std::string pattern = (fs::temp_directory_path() / "build-scenes-XXXXXX").string();
        const fs::path dir = ::mkdtemp(pattern.data());
        platform::PreferenceStore::OpenInstance(dir);
        com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(0);
        bool done = false;
        {
            test::SceneTestContext ctx;
            platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
            const platform::SceneSource* scenes = ctx.Engine().GetSceneSource();
            if (!scenes || index >= scenes->Count()) {
                done = true;
            } else {
                const std::string name = scenes->NameAt(index);
                SCOPED_TRACE(name);
                body(ctx, index, name);
                ++count;
            }
        }
        platform::PreferenceStore::CloseInstance();
        fs::remove_all(dir);
        if (done) break;
    }
    EXPECT_GE(count, 13) << "scenes in the build";
}

void ExpectNoErrors(const platform::LogCapture& log) {
    for (const platform::LogLine& line : log.Lines()) EXPECT_NE(line.level, platform::LogLevel::Error) << line.text;
}

/// The walkable floor of the level: the box collider named "Floor" under its baked arena.
const platform::BoxCollider* FloorOf(platform::World& world) {
    for (platform::NavMeshSurface* surface : world.FindAll<platform::NavMeshSurface>())
        for (platform::BoxCollider* box : surface->Object().GetComponentsInChildren<platform::BoxCollider>(true))
            if (box->Object().Name() == "Floor") return box;
    return nullptr;
}

TEST(BuildScenes, EverySceneLoadsWithoutAnError) {
    ForEachScene([](test::SceneTestContext& ctx, int index, const std::string&) {
        ctx.Engine().RequestSceneLoad(index);
        ctx.Step(3);
        EXPECT_FALSE(ctx.World().Roots().empty());
        ExpectNoErrors(ctx.Log());
    });
}

TEST(BuildScenes, EveryLevelBakesAWalkableMeshRoundItsFurniture) {
    int levels = 0;
    ForEachScene([&](test::SceneTestContext& ctx, int index, const std::string&) {
        ctx.Engine().RequestSceneLoad(index);
        ctx.Step(1);
        if (!com::zarvo::cartbrawl::core::GameController::Instance()) return;  // not a level
        ++levels;
        const platform::NavMesh* mesh = ctx.Engine().FindSystem<platform::NavigationSystem>()->Mesh();
        ASSERT_NE(mesh, nullptr);
        const platform::BoxCollider* floor = FloorOf(ctx.World());
        ASSERT_NE(floor, nullptr);
        auto onMesh = [&](const glm::vec3& p, float within) {
            glm::vec3 nearest;
            return mesh->NearestPoint(p, nearest) && glm::length(glm::vec2(nearest.x - p.x, nearest.z - p.z)) <= within &&
                   std::abs(nearest.y - floor->Bounds().Max().y) < 0.3f;
        };
        for (ch::Character* c : ch::Character::All)
            EXPECT_TRUE(onMesh(c->GetTransform().Position(), 0.3f)) << c->Object().Name() << " does not stand on the mesh";
        for (ch::TeamScore* score : ch::TeamScore::All)
            EXPECT_TRUE(onMesh(score->GetTransform().Position(), 0.3f)) << score->Object().Name() << " is not walkable";
        // Whatever stands on the floor is cut out: the walkable point nearest its middle lies
        // outside its footprint.
        int obstacles = 0;
        for (platform::BoxCollider* box : floor->Object().Parent()->GetComponentsInChildren<platform::BoxCollider>(true)) {
            if (box == floor || box->IsTrigger() || !box->IsActiveAndEnabled()) continue;
            const platform::Bounds b = box->Bounds();
            if (b.Min().y > 1.0f) continue;  // high guards above the walls
            ++obstacles;
            glm::vec3 nearest;
            ASSERT_TRUE(mesh->NearestPoint({b.center.x, 0.0f, b.center.z}, nearest));
            // In the box's own frame, so a turned counter is judged by its own sides.
            const glm::vec3 local = box->GetTransform().InverseTransformPoint(nearest) - box->Center();
            const glm::vec3 half = box->Size() * 0.45f;
            const bool inside = std::abs(local.x) < half.x && std::abs(local.z) < half.z;
            EXPECT_FALSE(inside) << box->Object().Name() << " at (" << b.center.x << ", " << b.center.z << ") is walkable";
        }
        EXPECT_GE(obstacles, 4) << "walls and furniture";
    });
    EXPECT_GE(levels, 12);
}

/// One whole seeded match per level, the bot playing the player's character: it starts,
/// ends on its own clock, every team of the level gets a score row, nobody leaves the floor.
TEST(BuildScenes, EveryLevelPlaysASeededAutoplayMatchToItsEnd) {
    int levels = 0;
    ForEachScene([&](test::SceneTestContext& ctx, int index, const std::string& name) {
        platform::Random::Seed(7);
        auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
        app::AutoplayBot& bot = app::AutoplayBot::Install(ctx.Engine(), input->Scripted(), 7);
        ctx.Engine().RequestSceneLoad(index);
        ctx.Step(1);
        auto* controller = com::zarvo::cartbrawl::core::GameController::Instance();
        if (!controller) return;  // not a level
        ++levels;
        const float matchSeconds = static_cast<float>(controller->GameTime());
        EXPECT_GE(matchSeconds, name == "Level Bonus" ? 15.0f : 60.0f);
        EXPECT_LE(matchSeconds, 120.0f);
        const platform::Bounds floor = FloorOf(ctx.World())->Bounds();
        std::set<std::string> teams;
        for (ch::TeamScore* score : ch::TeamScore::All)
            teams.insert(std::string(ch::CharacterTeam::TypeName(score->CharacterTeam()->Type())));
        int frames = 0;
        while (!bot.Finished() && frames < 130 * 60) {
            ctx.Step(1);
            ++frames;
            if (frames % 10) continue;
            for (ch::Character* c : ch::Character::All) {
                const glm::vec3 p = c->GetTransform().Position();
                ASSERT_TRUE(std::abs(p.x - floor.center.x) <= floor.extents.x && std::abs(p.z - floor.center.z) <= floor.extents.z &&
                            p.y > floor.Max().y - 0.5f)
                    << c->Object().Name() << " left the floor at (" << p.x << ", " << p.y << ", " << p.z << ")";
            }
        }
        ASSERT_TRUE(bot.Finished()) << "the match did not end";
        const app::AutoplayBot::Result& result = bot.LastResult();
        EXPECT_EQ(result.scene, name);
        EXPECT_EQ(result.playerTeam, "Team1");
        EXPECT_EQ(result.scores.size(), teams.size());
        for (const std::string& team : teams) EXPECT_EQ(result.scores.count(team), 1u) << team;
        EXPECT_GT(result.scores.at("Team1"), 0) << "the bot delivered nothing";
        // The tutorial ends when its lessons are done, well before its clock; every other level
        // plays its whole clock.
        const auto lessons = ctx.World().FindAll<com::zarvo::cartbrawl::tutorial::TutorialController>();
        if (!lessons.empty()) {
            EXPECT_TRUE(lessons.front()->SecondLessonDone()) << "the bot did not finish the tutorial";
            EXPECT_LT(result.simSeconds, 3.0 + matchSeconds);
        } else {
            EXPECT_NEAR(result.simSeconds, 3.0 + matchSeconds, 0.5);
        }
        ExpectNoErrors(ctx.Log());
    });
    EXPECT_GE(levels, 12);
}

}  // namespace
