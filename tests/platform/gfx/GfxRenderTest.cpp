// Renders small scenes through the real window and GL context and checks the pixels.
// Runs under Xvfb or SDL's offscreen driver; without a display it fails, never skips.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/core/Math.h"
#include "platform/data/ContentDir.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/GfxRenderer.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"
#include "platform/gfx/RenderSettings.h"
#include "platform/gfx/Screenshot.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using namespace platform;

namespace {

struct Rgb {
    int r, g, b;
};

class GfxRenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("MESA_SHADER_CACHE_DIR", CARTBRAWL_TEST_BINARY_DIR "/mesa-cache", 0);
        WindowOptions options;
        options.hidden = true;
        s_window = GfxWindow::Open(options, s_error).release();
    }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }

    void SetUp() override {
        ASSERT_NE(s_window, nullptr) << "the window tests need a display (xvfb-run or SDL_VIDEODRIVER=offscreen): " << s_error;
        std::string error;
        // The game's content says which animators are drawn as figures.
        SetContentDir(CARTBRAWL_SOURCE_CONTENT);
        m_gfx = GfxSystem::Install(ctx.Engine(), *s_window, error);
        ASSERT_NE(m_gfx, nullptr) << error;
        m_character.SetAssetPath("animators/Character");
        for (const char* name : {"Speed", "SpeedMultiplier", "Carrying", "IsFalling", "FallFront"}) {
            AnimatorParameter p;
            p.name = name;
            p.type = name[0] == 'S' ? AnimatorParameterType::Float : AnimatorParameterType::Bool;
            m_character.m_Parameters.push_back(p);
        }
        AnimatorState idle;
        idle.name = "Idle";
        m_character.m_States.push_back(idle);
        ASSERT_EQ(m_character.Resolve(), "");
    }
    void TearDown() override {
        if (m_gfx) m_gfx->Shutdown();
    }

    Material& MakeMaterial(const glm::vec4& color) {
        m_materials.push_back(std::make_unique<Material>());
        m_materials.back()->SetColor(color);
        return *m_materials.back();
    }
    SceneObject& Object(const char* name, glm::vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = ctx.World().CreateObject(name, parent);
        o.GetTransform().SetLocalPosition(position);
        return o;
    }
    MeshRenderer& Mesh(SceneObject& o, PrimitiveMesh mesh, const glm::vec4& color) {
        auto& r = o.AddComponent<MeshRenderer>();
        r.m_Mesh = mesh;
        r.m_Material = &MakeMaterial(color);
        return r;
    }
    Camera& MakeCamera(glm::vec3 position, glm::vec3 target) {
        SceneObject& cam = Object("Main Camera", position);
        cam.SetTag("MainCamera");
        cam.GetTransform().SetRotation(LookRotation(target - position));
        return cam.AddComponent<Camera>();
    }
    SceneObject& Character(glm::vec3 feet, const glm::vec4& team) {
        ctx.World().BeginBatch();
        SceneObject& o = Object("Player", feet + glm::vec3(0, 1, 0));
        o.AddComponent<Animator>().m_Controller = &m_character;
        Mesh(o, PrimitiveMesh::Capsule, team);
        ctx.World().EndBatch();
        return o;
    }

    std::vector<unsigned char> Frame() {
        ctx.Step(1);
        std::vector<unsigned char> px = s_window->ReadPixels();
        // For looking at what a test saw: CARTBRAWL_GFX_TEST_SHOTS=1 saves each frame.
        if (std::getenv("CARTBRAWL_GFX_TEST_SHOTS")) {
            const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            WritePng(std::string(CARTBRAWL_TEST_BINARY_DIR) + "/" + info->name() + "-" + std::to_string(++m_shots) + ".png",
                     s_window->Width(), s_window->Height(), px);
        }
        return px;
    }
    // A pixel by screen coordinates: origin bottom-left, y up.
    static Rgb At(const std::vector<unsigned char>& px, glm::vec2 screen) {
        const int w = s_window->Width(), h = s_window->Height();
        const int x = std::clamp(static_cast<int>(screen.x), 0, w - 1);
        const int y = std::clamp(h - 1 - static_cast<int>(screen.y), 0, h - 1);
        const unsigned char* p = px.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return {p[0], p[1], p[2]};
    }
    // The colour a lit surface facing up shows in the renderer's default light.
    static Rgb LitFromAbove(const glm::vec4& base) {
        const DrawList::View v;
        const float diffuse = std::max(glm::dot(glm::vec3(0, 1, 0), -glm::normalize(v.lightDirection)), 0.0f);
        const glm::vec3 c = glm::vec3(base) * (v.ambient + v.lightColor * diffuse);
        auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
        return {byte(c.r), byte(c.g), byte(c.b)};
    }

    // The colour of a lit surface of `base` whose normal is `n`, in the renderer's default light.
    static Rgb Lit(const glm::vec4& base, const glm::vec3& n) {
        const DrawList::View v;
        const float diffuse = std::max(glm::dot(n, -glm::normalize(v.lightDirection)), 0.0f);
        const glm::vec3 c = glm::vec3(base) * (v.ambient * (0.8f + 0.2f * n.y) + v.lightColor * diffuse);
        auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
        return {byte(c.r), byte(c.g), byte(c.b)};
    }

    static inline GfxWindow* s_window = nullptr;
    static inline std::string s_error;
    AnimatorController m_character;
    std::vector<std::unique_ptr<Material>> m_materials;
    test::SceneTestContext ctx;
    GfxSystem* m_gfx = nullptr;
    int m_shots = 0;
};

#define EXPECT_RGB_NEAR(actual, expected, tolerance)              \
    do {                                                          \
        const Rgb a_ = (actual), e_ = (expected);                 \
        EXPECT_NEAR(a_.r, e_.r, tolerance) << "red";              \
        EXPECT_NEAR(a_.g, e_.g, tolerance) << "green";            \
        EXPECT_NEAR(a_.b, e_.b, tolerance) << "blue";             \
    } while (0)

TEST_F(GfxRenderTest, TheWindowIsPortraitAndTheScreenFollowsIt) {
    EXPECT_EQ(s_window->Width(), 540);
    EXPECT_EQ(s_window->Height(), 960);
    EXPECT_NE(s_window->GlVersion().find("OpenGL ES 3.0"), std::string::npos) << s_window->GlVersion();
    Frame();
    EXPECT_EQ(Screen::Width(), 540);
    EXPECT_EQ(Screen::Height(), 960);
}

TEST_F(GfxRenderTest, NoCameraClearsToBlackButStillDrawsTheInterface) {
    SceneObject& canvas = Object("Canvas", {});
    canvas.AddComponent<Canvas>();
    SceneObject& box = Object("Box", {}, &canvas);
    auto& rect = box.AddComponent<RectTransform>();
    rect.m_SizeDelta = {100, 100};
    box.AddComponent<Image>().m_Color = {1, 0, 1, 1};
    const auto px = Frame();
    EXPECT_RGB_NEAR(At(px, {270, 480}), (Rgb{255, 0, 255}), 1);
    EXPECT_RGB_NEAR(At(px, {20, 20}), (Rgb{0, 0, 0}), 1);  // default clear colour without a camera
}

TEST_F(GfxRenderTest, FloorMaterialCharacterTeamShadowAndBackground) {
    Camera& camera = MakeCamera({0, 9, -9}, {0, 0, 0});
    camera.m_BackgroundColor = {0.2f, 0.4f, 0.8f, 1.0f};
    const glm::vec4 floorColor{0.35f, 0.62f, 0.30f, 1.0f};
    SceneObject& floor = Object("Floor", {});
    floor.GetTransform().SetLocalScale({2, 1, 2});
    Mesh(floor, PrimitiveMesh::Plane, floorColor);
    const glm::vec4 red{0.9f, 0.1f, 0.1f, 1.0f};
    Character({0, 0, 0}, red);
    // A product held up in the air casts a blob onto the floor below.
    SceneObject& product = Object("Product", {3, 1.5f, 0});
    Mesh(product, PrimitiveMesh::Box, {0.9f, 0.9f, 0.2f, 1.0f}).m_CastShadow = true;

    const auto px = Frame();
    auto screen = [&](glm::vec3 w) { return glm::vec2(camera.WorldToScreenPoint(w)); };
    EXPECT_RGB_NEAR(At(px, screen({-4, 0, -3})), LitFromAbove(floorColor), 3);
    EXPECT_RGB_NEAR(At(px, {270, 950}), (Rgb{51, 102, 204}), 1);  // the sky is the camera's background

    const Rgb body = At(px, screen({0, 1.3f, 0}));
    EXPECT_GT(body.r, 150);
    EXPECT_LT(body.g, 60);
    EXPECT_LT(body.b, 60);

    const Rgb shadowed = At(px, screen({3, 0, 0}));
    const Rgb open = At(px, screen({3, 0, -3}));
    EXPECT_LT(shadowed.g, open.g * 0.85);
    EXPECT_RGB_NEAR(open, LitFromAbove(floorColor), 3);

    // The character's mesh renderer gives only the colour: the figure stands in its place,
    // so the capsule's full width beside the legs is not filled.
    const Rgb beside = At(px, screen({0.45f, 0.5f, 0}));
    EXPECT_RGB_NEAR(beside, LitFromAbove(floorColor), 12);
}

TEST_F(GfxRenderTest, MaterialChangesShowInTheNextFrame) {
    Camera& camera = MakeCamera({0, 10, -0.01f}, {0, 0, 0});
    SceneObject& floor = Object("Floor", {});
    MeshRenderer& r = Mesh(floor, PrimitiveMesh::Plane, {0.5f, 0.5f, 0.5f, 1.0f});
    const glm::vec2 centre = glm::vec2(camera.WorldToScreenPoint({0, 0, 0}));
    EXPECT_RGB_NEAR(At(Frame(), centre), LitFromAbove({0.5f, 0.5f, 0.5f, 1}), 3);
    r.GetMaterial().SetColor({0.1f, 0.2f, 0.9f, 1.0f});
    EXPECT_RGB_NEAR(At(Frame(), centre), LitFromAbove({0.1f, 0.2f, 0.9f, 1}), 3);
    r.SetEnabled(false);
    EXPECT_RGB_NEAR(At(Frame(), centre), (Rgb{48, 77, 120}), 1);  // the camera's default background
}

TEST_F(GfxRenderTest, InterfaceTextFillAndCanvasOrder) {
    MakeCamera({0, 5, -5}, {0, 0, 0}).m_BackgroundColor = {0, 0, 0, 1};
    SceneObject& canvasObject = Object("Canvas", {});
    canvasObject.AddComponent<Canvas>();
    // A dark panel at the top with a white title on it.
    SceneObject& panel = Object("Panel", {}, &canvasObject);
    auto& panelRect = panel.AddComponent<RectTransform>();
    panelRect.m_AnchorMin = panelRect.m_AnchorMax = {0.5f, 1.0f};
    panelRect.m_Pivot = {0.5f, 1.0f};
    panelRect.m_SizeDelta = {440, 120};
    panelRect.m_AnchoredPosition = {0, -40};
    panel.AddComponent<Image>().m_Color = {0.1f, 0.1f, 0.3f, 1.0f};
    SceneObject& title = Object("Title", {}, &panel);
    auto& titleRect = title.AddComponent<RectTransform>();
    titleRect.m_AnchorMin = {0, 0};
    titleRect.m_AnchorMax = {1, 1};
    titleRect.m_SizeDelta = {0, 0};
    auto& label = title.AddComponent<TextLabel>();
    label.SetText("CARTBRAWL");
    label.SetFontSize(64);
    // A half-filled bar at the bottom.
    SceneObject& bar = Object("Bar", {}, &canvasObject);
    auto& barRect = bar.AddComponent<RectTransform>();
    barRect.m_AnchorMin = barRect.m_AnchorMax = {0.5f, 0.0f};
    barRect.m_SizeDelta = {400, 40};
    barRect.m_AnchoredPosition = {0, 60};
    auto& fill = bar.AddComponent<Image>();
    fill.m_Color = {1, 0.8f, 0, 1};
    fill.m_FillMethod = ImageFillMethod::Horizontal;
    fill.SetFillAmount(0.5f);
    // A later canvas with a higher sorting order covers the bar's right end.
    SceneObject& top = Object("Top", {});
    top.AddComponent<Canvas>().m_SortingOrder = 5;
    SceneObject& cover = Object("Cover", {}, &top);
    auto& coverRect = cover.AddComponent<RectTransform>();
    coverRect.m_AnchorMin = coverRect.m_AnchorMax = {0.5f, 0.0f};
    coverRect.m_SizeDelta = {40, 40};
    coverRect.m_AnchoredPosition = {-180, 60};
    cover.AddComponent<Image>().m_Color = {0, 1, 0, 1};

    const auto px = Frame();
    const ScreenRect r = panelRect.ScreenRectangle();
    int white = 0, dark = 0;
    for (int y = static_cast<int>(r.min.y) + 2; y < static_cast<int>(r.max.y) - 2; ++y)
        for (int x = static_cast<int>(r.min.x) + 2; x < static_cast<int>(r.max.x) - 2; ++x) {
            const Rgb p = At(px, {x, y});
            if (p.r > 220 && p.g > 220 && p.b > 220) ++white;
            else if (std::abs(p.r - 26) <= 2 && std::abs(p.b - 77) <= 2) ++dark;
        }
    const int area = static_cast<int>((r.max.x - r.min.x - 4) * (r.max.y - r.min.y - 4));
    EXPECT_GT(white, area / 20) << "the title's letters";
    EXPECT_GT(dark, area / 2) << "the panel around them";
    // The letters sit in the middle of the panel: its left and right ends are bare.
    for (float y = r.min.y + 4; y < r.max.y - 4; y += 4) {
        EXPECT_RGB_NEAR(At(px, {r.min.x + 6, y}), (Rgb{26, 26, 77}), 2);
        EXPECT_RGB_NEAR(At(px, {r.max.x - 6, y}), (Rgb{26, 26, 77}), 2);
    }

    EXPECT_RGB_NEAR(At(px, {270 - 100, 60}), (Rgb{255, 204, 0}), 1);  // the filled half
    EXPECT_RGB_NEAR(At(px, {270 + 100, 60}), (Rgb{0, 0, 0}), 1);     // the empty half
    EXPECT_RGB_NEAR(At(px, {270 - 180, 60}), (Rgb{0, 255, 0}), 1);   // the top canvas wins
}

TEST_F(GfxRenderTest, WorldTextFacesAlongItsObject) {
    Camera& camera = MakeCamera({0, 1, -6}, {0, 1, 0});
    camera.m_BackgroundColor = {0, 0, 0, 1};
    SceneObject& o = Object("Label", {0, 1, 0});
    auto& text = o.AddComponent<WorldText>();
    text.SetText("ll");  // two bars: a gap in the middle
    text.SetFontSize(2.0f);
    text.SetColor({1, 1, 1, 1});
    const auto px = Frame();
    const glm::vec2 c = glm::vec2(camera.WorldToScreenPoint({0, 1, 0}));
    int lit = 0;
    for (int dx = -120; dx <= 120; ++dx) lit += At(px, {c.x + dx, c.y}).r > 200 ? 1 : 0;
    EXPECT_GT(lit, 20);
    EXPECT_LT(At(px, {c.x, c.y}).r, 60) << "between the two letters";
    // Turned edge-on to the camera, the text all but vanishes.
    o.GetTransform().SetRotation(EulerDegrees({0, 90, 0}));
    const auto side = Frame();
    int edge = 0;
    for (int dx = -120; dx <= 120; ++dx) edge += At(side, {c.x + dx, c.y}).r > 200 ? 1 : 0;
    EXPECT_LT(edge, 6);
}


// Records what the application hears of pausing.
class PauseRecorder : public Component {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

void PushWindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    SDL_PushEvent(&e);
}

void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

TEST_F(GfxRenderTest, MinimisingPausesTheApplicationAndRestoringResumesIt) {
    auto& recorder = Object("Recorder", {}).AddComponent<PauseRecorder>();
    EXPECT_TRUE(m_gfx->PumpEvents(nullptr));
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(m_gfx->PumpEvents(nullptr));
    EXPECT_TRUE(m_gfx->Paused());
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);  // said twice, heard once
    m_gfx->PumpEvents(nullptr);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    m_gfx->PumpEvents(nullptr);
    EXPECT_FALSE(m_gfx->Paused());
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(m_gfx->PumpEvents(nullptr));
}

TEST_F(GfxRenderTest, MouseDragIsTheFingerWithTheOriginAtTheBottomLeft) {
    auto* input = ctx.Engine().FindSystem<InputSystem>();
    ASSERT_NE(input, nullptr);
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 200);
    m_gfx->PumpEvents(&input->Scripted());
    ctx.Step(1);
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(100, 960 - 200));
    PushMouse(SDL_MOUSEMOTION, 150, 300);
    m_gfx->PumpEvents(&input->Scripted());
    ctx.Step(1);
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(150, 960 - 300));
    PushMouse(SDL_MOUSEBUTTONUP, 160, 310);
    m_gfx->PumpEvents(&input->Scripted());
    ctx.Step(1);
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
    // While a bot plays, the window keeps its mouse to itself.
    PushMouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    m_gfx->PumpEvents(nullptr);
    ctx.Step(1);
    EXPECT_FALSE(Input::GetPointerDown());
}

// Faces turned away from the camera are not drawn: from every side, also through a mirroring
// scale, the face seen must be the one turned to the camera, lit as that face (a face culled
// by the wrong winding would show the inside of the far face, lit the other way, or nothing).
TEST_F(GfxRenderTest, EachShapeShowsTheFaceTurnedToTheCameraFromEverySide) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 toCamera;
        glm::vec3 scale;
    };
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const Case cases[] = {
        {PrimitiveMesh::Box, x, {2, 2, 2}},          {PrimitiveMesh::Box, -x, {2, 2, 2}},      {PrimitiveMesh::Box, y, {2, 2, 2}},
        {PrimitiveMesh::Box, -y, {2, 2, 2}},         {PrimitiveMesh::Box, z, {2, 2, 2}},       {PrimitiveMesh::Box, -z, {2, 2, 2}},
        {PrimitiveMesh::Box, x, {-2, 2, 2}},         {PrimitiveMesh::Box, -y, {2, -2, 2}},     {PrimitiveMesh::Box, z, {2, 2, -2}},
        {PrimitiveMesh::Cylinder, y, {2, 1, 2}},     {PrimitiveMesh::Cylinder, -y, {2, 1, 2}}, {PrimitiveMesh::Cylinder, y, {-2, 1, 2}},
        {PrimitiveMesh::Cone, -y, {2, 2, 2}},        {PrimitiveMesh::Cone, -y, {2, 2, -2}},
        {PrimitiveMesh::Plane, y, {0.2f, 1, 0.2f}},  {PrimitiveMesh::Plane, -y, {0.2f, 1, 0.2f}},
    };
    const glm::vec4 grey{0.7f, 0.7f, 0.7f, 1.0f};
    SceneObject& shape = Object("Shape", {});
    MeshRenderer& renderer = Mesh(shape, PrimitiveMesh::Box, grey);
    Camera& camera = MakeCamera({0, 0.01f, -6}, {0, 0, 0});
    camera.m_BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.mesh) << " seen along " << c.toCamera.x << "," << c.toCamera.y
                                        << "," << c.toCamera.z << ", scale " << c.scale.x << "," << c.scale.y << "," << c.scale.z);
        renderer.m_Mesh = c.mesh;
        shape.GetTransform().SetLocalScale(c.scale);
        // A hair off the axis, so a camera looking straight up or down has a way up.
        const glm::vec3 eye = c.toCamera * 6.0f + glm::vec3(0.01f, 0.0f, 0.02f);
        camera.GetTransform().SetPosition(eye);
        camera.GetTransform().SetRotation(LookRotation(-eye));
        const auto px = Frame();
        const glm::vec2 centre = glm::vec2(camera.WorldToScreenPoint({0, 0, 0}));
        // A plane has one normal, seen from above and below alike.
        const glm::vec3 normal = c.mesh == PrimitiveMesh::Plane ? y : c.toCamera;
        EXPECT_RGB_NEAR(At(px, centre), Lit(grey, normal), 3);
    }
}

// Edges drawn with samples blend into what lies behind them; without, every pixel is either
// the shape or the background. The game's content says how many samples the window starts with.
TEST_F(GfxRenderTest, MultisamplingSmoothsEdgesWhereTheDriverOffersIt) {
    RenderSettings settings;
    std::string error;
    ASSERT_TRUE(RenderSettings::Load(std::string(CARTBRAWL_SOURCE_CONTENT) + "/render/RenderSettings.json", settings, error)) << error;
    const int fromContent = s_window->Multisampling();
    const int wanted = settings.SamplesFor(s_window->RendererName());
    EXPECT_EQ(fromContent > 1, wanted > 1) << s_window->RendererName() << " asks for " << wanted;
    EXPECT_EQ(fromContent == 0, wanted <= 1);

    // A square turned by 30 degrees, seen straight on over a black background.
    Camera& camera = MakeCamera({0, 0, -4}, {0, 0, 0});
    camera.m_BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    SceneObject& square = Object("Square", {});
    square.GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1)));
    square.GetTransform().SetLocalScale({2, 2, 1});
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    Mesh(square, PrimitiveMesh::Quad, white);
    auto blended = [&](const std::vector<unsigned char>& px, const Rgb& face) {
        int n = 0;
        for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
            const int r = px[i], g = px[i + 1], b = px[i + 2];
            const bool background = r + g + b <= 6;
            const bool onFace = std::abs(r - face.r) <= 2 && std::abs(g - face.g) <= 2 && std::abs(b - face.b) <= 2;
            n += background || onFace ? 0 : 1;
        }
        return n;
    };
    s_window->SetMultisampling(0);
    const auto sharp = Frame();
    const Rgb face = At(sharp, glm::vec2(camera.WorldToScreenPoint({0, 0, 0})));
    EXPECT_GT(face.r, 100);
    EXPECT_EQ(blended(sharp, face), 0) << "without samples no pixel is part shape, part background";

    // OpenGL ES 3.0 offers at least 4 samples; asking for more than the driver has gets its most.
    for (int asked : {4, 64}) {
        SCOPED_TRACE(asked);
        s_window->SetMultisampling(asked);
        EXPECT_GE(s_window->Multisampling(), 4);
        const auto smooth = Frame();
        EXPECT_RGB_NEAR(At(smooth, glm::vec2(camera.WorldToScreenPoint({0, 0, 0}))), face, 1);
        // The square's four edges, each some 300 pixels long, get blended pixels along them.
        EXPECT_GT(blended(smooth, face), 600);
    }
    s_window->SetMultisampling(fromContent);
    EXPECT_EQ(s_window->Multisampling(), fromContent);
}

// A sprite lies in its object's plane: a tile turned flat covers the floor and stands up
// nowhere; a sign standing behind it stays in front of it however the list orders them; a
// sprite that asks to face the camera does so whichever way its object turns.
TEST_F(GfxRenderTest, SpritesLieInTheirObjectsPlaneUnlessTheyFaceTheCamera) {
    Camera& camera = MakeCamera({0, 6, -6}, {0, 0, 0});
    camera.m_BackgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
    Mesh(Object("Floor", {}), PrimitiveMesh::Plane, {0.5f, 0.5f, 0.5f, 1.0f});
    auto sprite = [&](const char* name, glm::vec3 at, glm::vec3 turn, glm::vec2 size, glm::vec4 color) -> SpriteRenderer& {
        SceneObject& o = Object(name, at);
        o.GetTransform().SetRotation(glm::quat(glm::radians(turn)));
        auto& s = o.AddComponent<SpriteRenderer>();
        s.SetSprite("square");
        s.SetSize(size);
        s.SetColor(color);
        return s;
    };
    // Listed first, so a list-ordered draw would paint the tile over it.
    sprite("Sign", {0, 0.8f, 1.5f}, {0, 0, 0}, {1.0f, 1.0f}, {0.1f, 0.2f, 0.9f, 1.0f});
    sprite("Tile", {0, 0.01f, 0}, {90, 0, 0}, {4.0f, 4.0f}, {0.9f, 0.1f, 0.1f, 1.0f});
    SpriteRenderer& bubble = sprite("Bubble", {-2.5f, 1.5f, -1.0f}, {0, 70, 0}, {0.8f, 0.8f}, {0.1f, 0.9f, 0.1f, 1.0f});
    bubble.m_FaceCamera = true;

    const auto px = Frame();
    auto screen = [&](glm::vec3 w) { return glm::vec2(camera.WorldToScreenPoint(w)); };
    const Rgb red{230, 26, 26}, blue{26, 51, 230}, green{26, 230, 26};
    for (const glm::vec3 onTile : {glm::vec3(-1.7f, 0, -1.7f), glm::vec3(1.7f, 0, -1.7f), glm::vec3(1.7f, 0, 1.0f), glm::vec3(-1.7f, 0, 1.7f)}) {
        SCOPED_TRACE(testing::Message() << "the tile covers the floor at " << onTile.x << ", " << onTile.z);
        EXPECT_RGB_NEAR(At(px, screen(onTile)), red, 2);
    }
    EXPECT_NE(At(px, screen({0, 1.9f, 0})).r, red.r) << "a flat tile does not stand up";
    EXPECT_RGB_NEAR(At(px, screen({0, 0.8f, 1.5f})), blue, 2);
    // The sign's lower corner stays over the tile.
    EXPECT_RGB_NEAR(At(px, screen({0.4f, 0.45f, 1.5f})), blue, 2);
    // Turned 70 degrees away, a sprite in its plane would be a sliver; facing the camera it
    // is a square as wide as it is tall.
    const glm::vec2 c = screen({-2.5f, 1.5f, -1.0f});
    const glm::vec2 side = screen(glm::vec3(-2.5f, 1.5f, -1.0f) + camera.GetTransform().Right() * 0.3f) - c;
    EXPECT_RGB_NEAR(At(px, c), green, 2);
    EXPECT_RGB_NEAR(At(px, c + side), green, 2);
    EXPECT_RGB_NEAR(At(px, c - side), green, 2);
}

}  // namespace
