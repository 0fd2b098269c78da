// What the follow camera shows of each level: the mall round the arena fills every frame
// (no background shows through anywhere), and a full stack leaves the player's character
// in sight. Rendered in a hidden window, as the game draws it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayBot.h"
#include "cartbrawl/camera/CameraFollow.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentSceneSource.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"
#include "platform/gfx/Screenshot.h"
#include "platform/input/InputSystem.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;
using platform::SceneObject;

// A colour nothing in the mall is painted with: wherever it shows, the frame has a hole.
constexpr glm::vec4 kProbe{1.0f, 0.0f, 1.0f, 1.0f};

bool IsProbe(const unsigned char* p) { return p[0] > 170 && p[2] > 170 && p[1] < 80; }

std::unique_ptr<platform::GfxWindow> OpenWindow(int width, int height, std::string& error) {
    setenv("MESA_SHADER_CACHE_DIR", CARTBRAWL_TEST_BINARY_DIR "/mesa-cache", 0);
    platform::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.vsync = false;
    return platform::GfxWindow::Open(options, error);
}

class ArenaFraming : public ::testing::Test {
protected:
    /// Pixels of the probe colour in the frame just drawn.
    static int Holes(platform::GfxWindow& window) {
        const std::vector<unsigned char> rgba = window.ReadPixels();
        int holes = 0;
        for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) holes += IsProbe(&rgba[i]) ? 1 : 0;
        return holes;
    }
    static void PaintBackgroundWithProbe() {
        platform::Camera* camera = platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        camera->m_BackgroundColor = kProbe;
    }
    /// The level's walkable floor: the box collider named "Floor" under the baked arena.
    static platform::Bounds FloorOf(platform::World& world) {
        for (platform::NavMeshSurface* surface : world.FindAll<platform::NavMeshSurface>())
            for (platform::BoxCollider* box : surface->Object().GetComponentsInChildren<platform::BoxCollider>(true))
                if (box->Object().Name() == "Floor") return box->Bounds();
        return {};
    }

    test::TempDataFolder m_data{"arena-framing"};
};

/// Every level of the build: the follow camera over every point of the floor a character
/// can stand on, and where it waits before the start, sees the mall and nothing else, in a
/// phone's upright window and in a wide desktop one.
class ArenaFramingWindow : public ArenaFraming, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(ArenaFramingWindow, FromEveryPointOfTheFloorTheCameraSeesOnlyTheMall) {
    std::string error;
    auto window = OpenWindow(GetParam().x, GetParam().y, error);
    ASSERT_NE(window, nullptr) << "the window tests need a display (xvfb-run or SDL_VIDEODRIVER=offscreen): " << error;
    test::SceneTestContext ctx;
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    platform::GfxSystem* gfx = platform::GfxSystem::Install(ctx.Engine(), *window, error);
    ASSERT_NE(gfx, nullptr) << error;
    const platform::SceneSource* scenes = ctx.Engine().GetSceneSource();
    int levels = 0;
    for (int index = 0; index < scenes->Count(); ++index) {
        ctx.Engine().RequestSceneLoad(index);
        ctx.Step(2);
        auto rigs = ctx.World().FindAll<com::zarvo::camera::CameraFollow>();
        if (rigs.empty()) continue;  // a scene without the match camera
        ++levels;
        SCOPED_TRACE(scenes->NameAt(index));
        PaintBackgroundWithProbe();
        EXPECT_EQ(Holes(*window), 0) << "at the start";

        const platform::Bounds floor = FloorOf(ctx.World());
        ASSERT_GT(floor.extents.x, 1.0f) << "no floor found";
        platform::Transform& rig = rigs.front()->GetTransform();
        rigs.front()->SetEnabled(false);
        // A character's centre stays a body radius inside the floor's edge.
        const glm::vec3 lo = floor.Min() + glm::vec3(0.4f), hi = floor.Max() - glm::vec3(0.4f);
        constexpr int kSteps = 4;
        for (int i = 0; i <= kSteps; ++i) {
            for (int j = 0; j <= kSteps; ++j) {
                const glm::vec3 at{lo.x + (hi.x - lo.x) * i / kSteps, 0.0f, lo.z + (hi.z - lo.z) * j / kSteps};
                rig.SetPosition(at);
                ctx.Step(1);
                EXPECT_EQ(Holes(*window), 0) << "camera over (" << at.x << ", " << at.z << ")";
            }
        }
    }
    EXPECT_GE(levels, 12);
    gfx->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ArenaFramingWindow, ::testing::Values(glm::ivec2(270, 480), glm::ivec2(480, 270)));

/// Two autoplayed matches, a small level and the largest: every half second of play,
/// from the load to the end, the frame is mall from edge to edge.
class ArenaFramingMatch : public ArenaFraming, public ::testing::WithParamInterface<const char*> {};

TEST_P(ArenaFramingMatch, AnAutoplayedMatchNeverShowsTheBackground) {
    std::string error;
    auto window = OpenWindow(108, 192, error);
    ASSERT_NE(window, nullptr) << error;
    test::SceneTestContext ctx;
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    platform::Random::Seed(5);
    auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
    app::AutoplayBot& bot = app::AutoplayBot::Install(ctx.Engine(), input->Scripted(), 5);
    platform::GfxSystem* gfx = platform::GfxSystem::Install(ctx.Engine(), *window, error);
    ASSERT_NE(gfx, nullptr) << error;
    const int scene = ctx.Engine().GetSceneSource()->IndexOf(GetParam());
    ASSERT_GE(scene, 0);
    ctx.Engine().RequestSceneLoad(scene);
    ctx.Step(1);
    PaintBackgroundWithProbe();
    int samples = 0, frames = 0;
    while (!bot.Finished() && frames < 130 * 60) {
        ctx.Step(1);
        if (++frames % 30 != 0) continue;
        ++samples;
        ASSERT_EQ(Holes(*window), 0) << "at " << ctx.Engine().GameTime() << " s";
    }
    EXPECT_TRUE(bot.Finished());
    EXPECT_GT(samples, 100);
    gfx->Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Levels, ArenaFramingMatch, ::testing::Values("Level 2", "Level 11"));

/// Every level of the build lines the mall beyond each of its four walls with shop fronts
/// facing the arena, side by side along the whole wall: whichever way the follow camera
/// looks past a wall it finds shops, not a bare stretch of mall floor.
TEST_F(ArenaFraming, ShopFrontsFaceTheArenaAlongEachOfItsWalls) {
    test::SceneTestContext ctx;
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    const platform::SceneSource* scenes = ctx.Engine().GetSceneSource();
    struct Side {
        const char* name;
        int axis;    // the axis the wall's outward normal runs along (0 x, 2 z)
        float sign;  // which way along it
    };
    constexpr float kLargestGap = 1.0f;  // a passage between two shops, no more
    int levels = 0;
    for (int index = 0; index < scenes->Count(); ++index) {
        ctx.Engine().RequestSceneLoad(index);
        ctx.Step(2);
        if (ctx.World().FindAll<com::zarvo::camera::CameraFollow>().empty()) continue;
        ++levels;
        SCOPED_TRACE(scenes->NameAt(index));
        const platform::Bounds floor = FloorOf(ctx.World());
        ASSERT_GT(floor.extents.x, 1.0f) << "no floor found";
        for (const Side side : {Side{"north", 2, 1.0f}, Side{"south", 2, -1.0f}, Side{"east", 0, 1.0f}, Side{"west", 0, -1.0f}}) {
            SCOPED_TRACE(side.name);
            const int along = 2 - side.axis;
            const float edge = side.sign > 0 ? floor.Max()[side.axis] : floor.Min()[side.axis];
            std::vector<std::pair<float, float>> spans;
            for (SceneObject* object : ctx.World().Objects()) {
                if (object->Name() != "Shop Front") continue;
                const platform::Transform& shop = object->GetTransform();
                const glm::vec3 at = shop.Position();
                const bool beyondTheWall = (at[side.axis] - edge) * side.sign > 0.0f;
                const bool facingIn = shop.Forward()[side.axis] * -side.sign > 0.7f;
                if (!beyondTheWall || !facingIn) continue;
                const float half = shop.LossyScale().x / 2.0f;
                spans.emplace_back(at[along] - half, at[along] + half);
            }
            ASSERT_FALSE(spans.empty()) << "no shop front beyond the wall";
            std::sort(spans.begin(), spans.end());
            float covered = floor.Min()[along];
            for (const auto& [from, to] : spans) {
                EXPECT_LE(from - covered, kLargestGap) << "bare from " << covered << " to " << from;
                covered = std::max(covered, to);
            }
            EXPECT_LE(floor.Max()[along] - covered, kLargestGap) << "bare from " << covered << " to the corner";
        }
    }
    EXPECT_GE(levels, 12);
}

/// Pixels of the marker green the test paints the player's body with, also where it shows
/// through something else at part strength.
int BodyPixels(const std::vector<unsigned char>& rgba) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += (rgba[i + 1] - std::max(rgba[i], rgba[i + 2]) > 50) ? 1 : 0;
    return n;
}

/// The player's character loaded as much as it can carry, facing away from the camera and to
/// either side: at least half of its body stays in sight each time. The frames are saved as
/// `stack-in-sight-*.png` in the build folder.
TEST_F(ArenaFraming, AFullStackLeavesMostOfThePlayersBodyInSight) {
    std::string error;
    auto window = OpenWindow(540, 960, error);
    ASSERT_NE(window, nullptr) << error;
    struct Facing {
        const char* name;
        float yaw;
    };
    for (const Facing facing : {Facing{"away", 0.0f}, Facing{"east", 90.0f}, Facing{"west", -90.0f}}) {
        SCOPED_TRACE(facing.name);
        test::SceneTestContext ctx;
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        platform::GfxSystem* gfx = platform::GfxSystem::Install(ctx.Engine(), *window, error);
        ASSERT_NE(gfx, nullptr) << error;
        ctx.Engine().RequestSceneLoad(ctx.Engine().GetSceneSource()->IndexOf("Level 3"));
        ctx.Step(30);
        // The start control's veil and label would tint the body: the match view has neither.
        if (SceneObject* start = ctx.World().FindByName("Start Control")) start->SetActive(false);

        auto* player = ctx.World().FindAll<ch::CharacterPlayer>().front();
        auto* grabber = player->Object().GetComponentInChildren<pr::ProductGrabber>();
        ASSERT_NE(grabber, nullptr);
        // Out in the open, clear of its drop area and the shelves.
        player->GetTransform().SetPosition({0.0f, 0.0f, -9.0f});
        player->RotationModel()->SetRotation(glm::angleAxis(glm::radians(facing.yaw), glm::vec3(0, 1, 0)));
        ctx.Step(1);
        // A stack as tall as the player's character can carry: the lightest products first.
        std::vector<pr::GrabbableProduct*> products(pr::GrabbableProduct::All.begin(), pr::GrabbableProduct::All.end());
        std::stable_sort(products.begin(), products.end(),
                         [](auto* a, auto* b) { return a->Data()->Weight() < b->Data()->Weight(); });
        for (pr::GrabbableProduct* p : products)
            if (grabber->CanCarryProduct(p)) grabber->AddProducts({p});
        ASSERT_GE(grabber->ProductsCarryingCount(), 6);
        auto* rig = ctx.World().FindAll<com::zarvo::camera::CameraFollow>().front();
        rig->SetEnabled(false);
        rig->GetTransform().SetPosition(player->GetTransform().Position());
        ctx.Step(90);  // the stack settles on the character's back
        ASSERT_EQ(grabber->ProductsCarryingCount(), static_cast<int>(grabber->CarryingProducts().size()));
        ASSERT_LT(glm::distance(player->GetTransform().Position(), glm::vec3(0.0f, 0.0f, -9.0f)), 0.5f);
        const int carried = grabber->ProductsCarryingCount();

        // The body in a colour of its own, so the stack's team tint cannot pass for it.
        platform::MeshRenderer* body = player->RotationModel()->Object().GetComponent<platform::MeshRenderer>();
        ASSERT_NE(body, nullptr);
        ASSERT_GT(body->OccludedOpacity(), 0.0f);
        platform::Material* material = body->SharedMaterial();
        const glm::vec4 teamColour = material->Color();
        std::vector<unsigned char> shot = window->ReadPixels();
        material->SetColor(glm::vec4(0.1f, 0.9f, 0.1f, 1.0f));
        ctx.Step(1);
        const std::vector<unsigned char> withStack = window->ReadPixels();
        for (pr::GrabbableProduct* p : grabber->CarryingProducts()) p->GetComponent<platform::MeshRenderer>()->SetEnabled(false);
        ctx.Step(1);
        const int bare = BodyPixels(window->ReadPixels());
        material->SetColor(teamColour);
        gfx->Shutdown();

        for (std::size_t i = 3; i < shot.size(); i += 4) shot[i] = 255;
        platform::WritePng(std::string(CARTBRAWL_TEST_BINARY_DIR "/stack-in-sight-") + facing.name + ".png", window->Width(),
                           window->Height(), shot);
        const int seen = BodyPixels(withStack);
        ASSERT_GT(bare, 500) << "the body should be found without the stack";
        EXPECT_GE(carried, 6);
        EXPECT_GE(seen, bare / 2) << carried << " products leave " << seen << " of " << bare
                                  << " body pixels in sight";
    }
}

}  // namespace
