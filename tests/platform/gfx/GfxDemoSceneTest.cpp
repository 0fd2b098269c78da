// The shipped demo scene, rendered in-process and through the `cartbrawl` command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Content.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"
#include "platform/gfx/Screenshot.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using namespace platform;

namespace {

// An image as tightly packed RGBA bytes with the top row first, filled either from the window or
// from a PNG, so one set of checks serves both.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    // By screen coordinates: origin bottom-left, y up.
    glm::vec3 At(glm::vec2 s) const {
        const int x = std::clamp(static_cast<int>(s.x), 0, width - 1);
        // Rows are stored top down while y grows upwards: in a picture 960 high, y 0 is row 959
        // and y 959 is row 0. Clamping keeps the index valid, so a point off the screen reads the
        // nearest edge pixel.
        const int y = std::clamp(height - 1 - static_cast<int>(s.y), 0, height - 1);
        // Widened before multiplying so the offset is computed in size_t, at 4 bytes per pixel.
        const unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
};

// Expected colour of a surface facing straight up, from ambient plus diffuse light. The light
// values are those of a default-constructed View, so the result holds only while the scene is
// drawn with them. The direction points away from the light, hence the minus sign, and sums above
// 1 are clamped as on screen.
glm::vec3 LitFromAbove(const glm::vec4& base) {
    const DrawList::View v;
    const float diffuse = std::max(glm::dot(glm::vec3(0, 1, 0), -glm::normalize(v.lightDirection)), 0.0f);
    return glm::clamp(glm::vec3(base) * (v.ambient + v.lightColor * diffuse), 0.0f, 1.0f);
}

// Same hue and saturation, whatever the shading: the colours point the same way.
float Likeness(const glm::vec3& a, const glm::vec3& b) { return glm::dot(glm::normalize(a), glm::normalize(b)); }

// What the demo scene must show: its floor, its character in the team colour, its title.
void CheckDemoPixels(const Picture& img, World& world) {
    const Camera* camera = Camera::Main();
    ASSERT_NE(camera, nullptr);
    auto screen = [&](glm::vec3 w) { return glm::vec2(camera->WorldToScreenPoint(w)); };

    SceneObject* floor = world.FindByName("Floor");
    ASSERT_NE(floor, nullptr);
    const glm::vec4 floorColor = floor->GetComponent<MeshRenderer>()->SharedMaterial()->Color();
    const glm::vec3 floorPixel = img.At(screen({-4.0f, 0.0f, -6.0f}));
    // Allows three 8-bit steps per channel, enough for rounding but not for a different shade.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(floorPixel[c], LitFromAbove(floorColor)[c], 3.0f / 255.0f) << "channel " << c;

    SceneObject* player = world.FindByName("Player");
    ASSERT_NE(player, nullptr);
    const glm::vec4 team = player->GetComponent<MeshRenderer>()->SharedMaterial()->Color();
    // The capsule's centre is the figure's waist; its chest is a little above.
    const glm::vec3 chest = img.At(screen(player->GetTransform().Position() + glm::vec3(0, 0.35f, 0)));
    // Likeness is the cosine between two colours taken as vectors, so brightness cancels out. 0.98
    // permits about 11 degrees, which leaves room for shading on the curved chest.
    EXPECT_GT(Likeness(chest, glm::vec3(team)), 0.98f) << "chest " << chest.r << " " << chest.g << " " << chest.b;
    // Guards the check above: if floor and team colours were this close, a floor pixel could pass
    // for the chest.
    EXPECT_LT(Likeness(glm::vec3(floorColor), glm::vec3(team)), 0.9f) << "the check would not tell them apart";

    SceneObject* title = world.FindByName("Title");
    ASSERT_NE(title, nullptr);
    const glm::vec3 ink = glm::vec3(title->GetComponent<TextLabel>()->Color());
    const ScreenRect r = title->GetComponent<RectTransform>()->ScreenRectangle();
    // Samples the title's rectangle in steps of one pixel. The total is counted in the loop
    // header, so it includes samples that aren't ink, and the tight colour distance leaves out
    // most blended letter edges.
    int inked = 0, total = 0;
    for (float y = r.min.y; y < r.max.y; y += 1.0f)
        for (float x = r.min.x; x < r.max.x; x += 1.0f, ++total)
            if (glm::length(img.At({x, y}) - ink) < 0.08f) ++inked;
    // Of 10000 samples, more than 400 and fewer than 5000 must be ink. Fewer would mean missing
    // text, more a filled block.
    EXPECT_GT(inked, total / 25) << "letters in the title's rectangle";
    EXPECT_LT(inked, total / 2);
}

TEST(DemoScene, RendersFloorTeamColourAndTitle) {
    // Set before the window opens so the driver can see it. The final 0 keeps a value that is
    // already in the environment.
    setenv("MESA_SHADER_CACHE_DIR", CARTBRAWL_TEST_BINARY_DIR "/mesa-cache", 0);
    WindowOptions options;
    options.hidden = true;
    std::string error;
    std::unique_ptr<GfxWindow> window = GfxWindow::Open(options, error);
    ASSERT_NE(window, nullptr) << "the window tests need a display (xvfb-run or SDL_VIDEODRIVER=offscreen): " << error;
    {
        // Lives in an inner block so that the engine is gone before the window its graphics system
        // draws to.
        test::SceneTestContext ctx;
        LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        ASSERT_NE(ctx.Engine().GetSceneSource(), nullptr);
        const int demo = ctx.Engine().GetSceneSource()->IndexOf("Demo");
        ASSERT_GE(demo, 0);
        // Only files the request; the scene is loaded during the Step below.
        ctx.Engine().RequestSceneLoad(demo);
        GfxSystem* gfx = GfxSystem::Install(ctx.Engine(), *window, error);
        ASSERT_NE(gfx, nullptr) << error;
        ctx.Step(10);
        // The pixels are copied out while the graphics system is still running, before Shutdown.
        Picture img{window->Width(), window->Height(), window->ReadPixels()};
        CheckDemoPixels(img, ctx.World());
        gfx->Shutdown();
        // Comes after Shutdown, so errors logged while closing down fail the test too.
        for (const LogLine& line : ctx.Log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    }
}

std::string Cartbrawl() { return std::string(CARTBRAWL_TEST_BINARY_DIR) + "/src/app/cartbrawl"; }
/// The program on a data folder of its own: a game locks its folder, and other tests play too.
std::string Game() {
    // The process id separates test programs running side by side, and the counter separates calls
    // within one, so each command gets a folder of its own.
    static int runs = 0;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("cartbrawl-demo-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
    std::filesystem::create_directories(dir);
    return Cartbrawl() + " --data-dir " + dir.string();
}

// Runs a shell command; its exit status and what it wrote to stderr.
int RunShell(const std::string& command, std::string& err) {
    const std::string errFile = std::string(CARTBRAWL_TEST_BINARY_DIR) + "/gfx-cli-stderr.txt";
    // Waits for the command to finish, so the file is complete when it is read. Only stderr is
    // redirected here; a caller that wants stdout silenced adds that itself.
    const int status = std::system((command + " 2>" + errFile).c_str());
    std::ifstream in(errFile);
    std::stringstream s;
    s << in.rdbuf();
    err = s.str();
    // A shell that was killed by a signal has no exit status, and -1 keeps that from looking like
    // a real one.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DemoScene, CommandLineScreenshotOfFrameN) {
    ASSERT_TRUE(std::filesystem::exists(Cartbrawl())) << "build the cartbrawl target first";
    const std::string png = std::string(CARTBRAWL_TEST_BINARY_DIR) + "/gfx-demo-screenshot.png";
    // A picture left by an earlier run would otherwise pass even if the program wrote nothing.
    std::filesystem::remove(png);
    std::string err;
    ASSERT_EQ(RunShell(Game() + " --scene Demo --screenshot " + png + " --frame 10 >/dev/null", err), 0) << err;
    Picture img;
    ASSERT_TRUE(ReadPng(png, img.width, img.height, img.rgba));
    EXPECT_EQ(img.width, 540);
    EXPECT_EQ(img.height, 960);
    // Starts at byte 3 and steps by 4, visiting only alpha values: the saved picture must be fully
    // opaque. ASSERT stops at the first bad pixel, where EXPECT could report up to 518400.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255);

    // The same scene in-process, to read the object positions and colours to check against.
    test::SceneTestContext ctx;
    LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    ctx.Engine().RequestSceneLoad(ctx.Engine().GetSceneSource()->IndexOf("Demo"));
    // Ten frames, like --frame 10 above, so objects stand where the picture shows them. No window
    // is needed, because this world supplies only positions and colours.
    ctx.Step(10);
    CheckDemoPixels(img, ctx.World());
}

TEST(DemoScene, WithoutADisplayTheGameSaysSoInOneLine) {
    ASSERT_TRUE(std::filesystem::exists(Cartbrawl())) << "build the cartbrawl target first";
    // No display at all, and an X display that does not answer.
    for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ", "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4711 "}) {
        SCOPED_TRACE(env);
        std::string err;
        // The frame limit ends the run even if the game does find a display and starts.
        EXPECT_EQ(RunShell(env + Game() + " --frames 1", err), 1);
        // Counting newlines holds stderr to exactly one line, so extra library chatter would fail
        // the test as well.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("no display"), std::string::npos) << err;
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    }
    std::string err;
    // Headless needs none.
    EXPECT_EQ(RunShell("env -u DISPLAY -u SDL_VIDEODRIVER " + Game() + " --headless --frames 5", err), 0) << err;
}

}  // namespace
