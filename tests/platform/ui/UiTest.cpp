/*
 * Checks where interface rectangles land on screen and which element receives a press. Objects are
 * built in a test scene under a canvas, whose scale turns reference units into pixels; the
 * expected numbers are worked out from anchors, pivot, size and that scale. Screen points count
 * from the bottom left with y upwards, and a test that sets no size runs at 540 by 960, where the
 * scale is 1. Layout and input take effect when the scene is stepped, so those tests step before
 * they look at the result.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Math.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayout.h"
#include "support/SceneTestContext.h"

using namespace platform;

namespace {

// Sets the screen size for a scope. The size is shared by the whole process, so the destructor
// puts the default back before another test can meet it.
struct ScreenSize {
    ScreenSize(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenSize() { Screen::ResetSize(); }
};

SceneObject& MakeCanvas(test::SceneTestContext& ctx, int sortingOrder = 0) {
    auto& o = ctx.World().CreateObject("Canvas");
    o.AddComponent<Canvas>().m_SortingOrder = sortingOrder;
    o.AddComponent<RectTransform>();
    return o;
}

// Anchors and pivot are left at their defaults, which put `pos` (0, 0) at the parent's centre.
// Tests that need other anchors set them afterwards.
RectTransform& MakeRect(test::SceneTestContext& ctx, SceneObject& parent, const char* name, glm::vec2 size, glm::vec2 pos = {0, 0}) {
    auto& o = ctx.World().CreateObject(name, &parent);
    auto& r = o.AddComponent<RectTransform>();
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(pos);
    return r;
}

// The listener holds this object's address, so the counter must stay where it is for as long as
// the button can be clicked.
struct ClickCounter {
    int clicks = 0;
    void Attach(Button& b) {
        b.OnClick().AddListener(this, [this] { ++clicks; });
    }
};

ScriptedPointer& Pointer(test::SceneTestContext& ctx) { return ctx.Engine().FindSystem<InputSystem>()->Scripted(); }

void ExpectRect(const ScreenRect& r, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

}  // namespace

TEST(RectTransform, AnchorsPivotAndCanvasScalePlaceTheRectangle) {
    test::SceneTestContext ctx;
    ScreenSize size(1080, 1920);  // twice the reference resolution
    SceneObject& canvas = MakeCanvas(ctx);
    EXPECT_FLOAT_EQ(canvas.GetComponent<Canvas>()->ScaleFactor(), 2.0f);

    RectTransform& centred = MakeRect(ctx, canvas, "Centred", {100, 50}, {10, 0});
    // The anchor is the screen centre (540, 960). At scale 2 the size 100 by 50 becomes 200 by 100
    // pixels and the shift of 10 becomes 20, giving x from 460 to 660 and y from 910 to 1010.
    ExpectRect(centred.ScreenRectangle(), {540 - 100 + 20, 960 - 50}, {540 + 100 + 20, 960 + 50}, "centred, moved 10 reference px");

    // Between spread anchors the size is added to the distance they span: 540 - 40 = 500 units, or
    // 1000 pixels, leaving 40 at each side. With the pivot on the top edge, the 80 units of height
    // hang down 160 pixels.
    RectTransform& bar = MakeRect(ctx, canvas, "TopBar", {-40, 80});
    bar.SetAnchorMin({0, 1});
    bar.SetAnchorMax({1, 1});
    bar.SetPivot({0.5f, 1});
    ExpectRect(bar.ScreenRectangle(), {40, 1920 - 160}, {1080 - 40, 1920}, "stretched along the top, 20 px margins");

    // Anchored to its parent and not to the screen: the bar's corner is (40, 1760), and 20 units
    // make 40 pixels.
    RectTransform& icon = MakeRect(ctx, bar.Object(), "Icon", {20, 20});
    icon.SetAnchorMin({0, 0});
    icon.SetAnchorMax({0, 0});
    icon.SetPivot({0, 0});
    ExpectRect(icon.ScreenRectangle(), {40, 1760}, {80, 1800}, "inside the bar's bottom-left corner");

    // The world position of an interface element is its pivot's screen point, and setting
    // it moves the element there.
    EXPECT_NEAR(centred.Position().x, 560.0f, 1e-3f);
    centred.SetPosition({300, 400, 0});
    EXPECT_NEAR(centred.Position().x, 300.0f, 1e-3f);
    EXPECT_NEAR(centred.Position().y, 400.0f, 1e-3f);
    // Moving to a screen point is stored as a shift from the anchor in reference units: (300 -
    // 540) / 2 = -120.
    EXPECT_NEAR(centred.AnchoredPosition().x, (300.0f - 540.0f) / 2.0f, 1e-3f);
}

TEST(RectTransform, TurnsAndScalesAboutItsPivot) {
    test::SceneTestContext ctx;
    SceneObject& canvas = MakeCanvas(ctx);
    // Its centre is at (270, 480), the point the arrow turns around.
    RectTransform& pivot = MakeRect(ctx, canvas, "Pivot", {10, 10}, {0, 0});
    pivot.Object().GetTransform().SetLocalRotation(EulerDegrees({0, 0, 90}));
    RectTransform& arrow = MakeRect(ctx, pivot.Object(), "Arrow", {20, 60}, {0, 100});
    // Turned a quarter counter-clockwise: "up" in the pivot points to screen left.
    EXPECT_NEAR(arrow.Position().x, 270.0f - 100.0f, 1e-3f);
    EXPECT_NEAR(arrow.Position().y, 480.0f, 1e-3f);
    EXPECT_NEAR(arrow.ScreenRotationDegrees(), 90.0f, 1e-3f);
    // Turned, the 20 by 60 arrow covers 60 across and 20 up. A point 25 to the left is within its
    // half length of 30, while one 25 above is outside its half width of 10.
    EXPECT_TRUE(arrow.ContainsScreenPoint({170 - 25, 480 + 5}));   // along its long side, now horizontal
    EXPECT_FALSE(arrow.ContainsScreenPoint({170 + 5, 480 + 25}));  // where it stood before turning
    pivot.Object().GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // Half scale also halves the distance from the parent's pivot, from 100 to 50.
    EXPECT_NEAR(arrow.Position().x, 270.0f - 50.0f, 1e-3f);
    EXPECT_NEAR(arrow.ScreenScale().x, 0.5f, 1e-4f);
}

TEST(RectTransform, SizeOnScreenIsTheSizeTimesTheScreenScaleExactly) {
    test::SceneTestContext ctx;
    // 720 / 540 is 4/3, which a float cannot hold exactly, so a different order of multiplication
    // could show up as a rounding difference.
    ScreenSize size(720, 1280);
    SceneObject& canvas = MakeCanvas(ctx);
    RectTransform& panel = MakeRect(ctx, canvas, "Panel", {300, 120}, {10, -40});
    panel.SetAnchorMin({0.1f, 0.2f});
    panel.SetAnchorMax({0.6f, 0.3f});
    panel.Object().GetTransform().SetLocalScale({1.5f, 0.75f, 1});
    RectTransform& icon = MakeRect(ctx, panel.Object(), "Icon", {33, 47}, {5, 7});
    icon.Object().GetTransform().SetLocalEulerAngles({0, 0, 30});
    icon.Object().GetTransform().SetLocalScale({0.8f, 1.1f, 1});
    // Has no canvas above it, so the rule is tried without a canvas scale as well.
    SceneObject& loose = ctx.World().CreateObject("Loose");
    RectTransform& outside = loose.AddComponent<RectTransform>();
    outside.SetSizeDelta({64, 32});
    for (const RectTransform* r : {canvas.GetComponent<RectTransform>(), &panel, &icon, &outside}) {
        const glm::vec2 expected = r->Size() * r->ScreenScale();
        const glm::vec2 got = r->SizeOnScreen();
        // Compared with == on purpose; a tolerance would hide the rounding differences this test
        // looks for.
        EXPECT_TRUE(got == expected) << r->Object().Name() << ": " << got.x << "x" << got.y << " vs " << expected.x << "x" << expected.y;
    }
}

TEST(Canvas, MatchBlendsWidthAndHeightScales) {
    struct Case {
        int w, h;
        float match, scale;
    };
    // Against 540 by 960, a 1080 by 960 screen has a width ratio of 2 and a height ratio of 1.
    // Match 0 takes the width, 1 the height, and one half gives sqrt(2), their geometric mean
    // rather than 1.5. At 270 by 480 both ratios are 0.5, so match has no effect.
    const Case cases[] = {{1080, 960, 0, 2}, {1080, 960, 1, 1}, {1080, 960, 0.5f, std::sqrt(2.0f)}, {270, 480, 0.3f, 0.5f}};
    test::SceneTestContext ctx;
    auto& c = ctx.World().CreateObject("C").AddComponent<Canvas>();
    for (const Case& k : cases) {
        ScreenSize size(k.w, k.h);
        c.m_MatchWidthOrHeight = k.match;
        EXPECT_NEAR(c.ScaleFactor(), k.scale, 1e-4f) << k.w << "x" << k.h << " match " << k.match;
    }
    ScreenSize size(1080, 960);
    c.m_MatchWidthOrHeight = 0.0f;
    EXPECT_NEAR(c.ScaleFactor(), 2.0f, 1e-4f);
    // The screen stays the same here, so a scale remembered from the check above would still give
    // 2.
    c.m_ReferenceResolution = {1080.0f, 960.0f};
    EXPECT_NEAR(c.ScaleFactor(), 1.0f, 1e-4f) << "a new reference resolution";
}

TEST(VerticalLayout, StacksActiveChildrenBySiblingOrder) {
    test::SceneTestContext ctx;
    SceneObject& canvas = MakeCanvas(ctx);
    RectTransform& panel = MakeRect(ctx, canvas, "Panel", {0, 0});
    panel.SetAnchorMin({0, 0});
    panel.SetAnchorMax({1, 1});
    auto& layout = panel.Object().AddComponent<VerticalLayout>();
    // In the order left, right, top, bottom, as the positions below bear out.
    layout.m_Padding = {10, 10, 20, 0};
    layout.m_Spacing = 5;
    RectTransform& a = MakeRect(ctx, panel.Object(), "A", {200, 100});
    RectTransform& b = MakeRect(ctx, panel.Object(), "B", {200, 50});
    RectTransform& c = MakeRect(ctx, panel.Object(), "C", {200, 80});
    // Puts C before A and B although it was created last.
    c.Object().SetSiblingIndex(0);  // ranks are shown by moving rows
    ctx.Step(1);

    // From the top: 960 - 20 = 940, and C's 80 end at 860. A gap of 5 puts A at 855 to 755, and
    // another puts B at 750 to 700. Rows 200 wide are centred on 270.
    ExpectRect(c.ScreenRectangle(), {170, 860}, {370, 940}, "first: 20 px below the top");
    ExpectRect(a.ScreenRectangle(), {170, 755}, {370, 855}, "second");
    ExpectRect(b.ScreenRectangle(), {170, 700}, {370, 750}, "third");

    // An inactive row takes neither space nor spacing, so B starts at 940 - 80 - 5 = 855. With
    // width control it gets 540 - 10 - 10 = 520.
    a.Object().SetActive(false);
    layout.m_ChildAlignment = LayoutAlignment::Left;
    layout.m_ChildControlWidth = true;
    ctx.Step(1);
    ExpectRect(b.ScreenRectangle(), {10, 805}, {530, 855}, "moves up into the gap, full width");
}

TEST(Button, ClicksWhenPressedAndReleasedOverIt) {
    test::SceneTestContext ctx;
    SceneObject& canvas = MakeCanvas(ctx);
    RectTransform& back = MakeRect(ctx, canvas, "Back", {200, 200}, {0, 0});
    RectTransform& front = MakeRect(ctx, canvas, "Front", {200, 200}, {100, 0});
    ClickCounter backClicks, frontClicks;
    backClicks.Attach(back.Object().AddComponent<Button>());
    Button& frontButton = front.Object().AddComponent<Button>();
    frontClicks.Attach(frontButton);
    ScriptedPointer& p = Pointer(ctx);
    // Back covers x from 170 to 370 and Front from 270 to 470, so 320 lies in both and 200 in Back
    // alone.
    const glm::vec2 overlap{320, 480}, backOnly{200, 480}, outside{20, 20};

    struct Step {
        const char* what;
        std::function<void()> act;
        // Running totals after the step, not clicks within it, so the steps depend on their order.
        int back, front;
    };
    // A button that is not interactable still takes the press and keeps it from the one below,
    // whereas a disabled button lets it through. That is why the last step adds a click to Back
    // and the one before adds none.
    const Step steps[] = {
        {"press and release over the overlap: the later sibling wins", [&] { p.Press(overlap); ctx.Step(1); p.Release(); ctx.Step(1); }, 0, 1},
        {"press and release in one frame", [&] { p.Press(backOnly); p.Release(); ctx.Step(1); }, 1, 1},
        {"released outside: no click", [&] { p.Press(backOnly); ctx.Step(1); p.MoveTo(outside); p.Release(); ctx.Step(1); }, 1, 1},
        {"pressed outside, released over it: no click", [&] { p.Press(outside); ctx.Step(1); p.MoveTo(backOnly); p.Release(); ctx.Step(1); }, 1, 1},
        {"not interactable", [&] { frontButton.SetInteractable(false); p.Press(overlap); p.Release(); ctx.Step(1); }, 1, 1},
        {"disabled button: the one below takes it", [&] { frontButton.SetInteractable(true); frontButton.SetEnabled(false); p.Press(overlap); p.Release(); ctx.Step(1); }, 2, 1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(backClicks.clicks, s.back) << s.what;
        EXPECT_EQ(frontClicks.clicks, s.front) << s.what;
    }
}

TEST(Button, CoveringImagesAndHigherCanvasesTakeThePress) {
    test::SceneTestContext ctx;
    SceneObject& hud = MakeCanvas(ctx, 0);
    RectTransform& button = MakeRect(ctx, hud, "Play", {200, 100});
    ClickCounter clicks;
    clicks.Attach(button.Object().AddComponent<Button>());
    RectTransform& icon = MakeRect(ctx, button.Object(), "Icon", {50, 50});
    icon.Object().AddComponent<Image>();  // inside the button: presses the button
    ScriptedPointer& p = Pointer(ctx);
    // The centre of the screen lies on the icon, which has no button itself; the press must pass
    // up to its parent.
    p.Press({270, 480});
    p.Release();
    ctx.Step(1);
    EXPECT_EQ(clicks.clicks, 1);

    // Sorting order 5 places this canvas over the first one at 0, and the shade stretches across
    // the whole screen.
    SceneObject& overlay = MakeCanvas(ctx, 5);
    RectTransform& shade = MakeRect(ctx, overlay, "Shade", {0, 0});
    shade.SetAnchorMin({0, 0});
    shade.SetAnchorMax({1, 1});
    Image& shadeImage = shade.Object().AddComponent<Image>();
    p.Press({270, 480});
    p.Release();
    ctx.Step(1);
    EXPECT_EQ(clicks.clicks, 1) << "covered by a higher canvas";
    // Asking the hit test directly shows that the image took the press, and not that the click was
    // lost for another reason.
    EXPECT_EQ(ctx.Engine().FindSystem<UiSystem>()->HitTest({270, 480}), &shadeImage);

    // The shade is still drawn over the button but no longer counts for hits, so the same press
    // reaches the canvas below.
    shadeImage.m_RaycastTarget = false;
    p.Press({270, 480});
    p.Release();
    ctx.Step(1);
    EXPECT_EQ(clicks.clicks, 2);
}
