// Every text the game draws stays readable on a phone's upright screen, small and large:
// the interface's labels lie wholly inside the screen, the player's drop-area signs too
// while the camera waits over the start, score rows never run into the match clock, and
// the products' price labels face the camera at a readable size. Measured on what the
// renderer is handed each frame (the draw list) with the renderer's own font layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/ui/RivalPlayerMarker.h"
#include "cartbrawl/ui/SpecialProductMarker.h"
#include "cartbrawl/ui/TeamScoreItem.h"
#include "platform/core/Random.h"
#include "platform/data/ContentSceneSource.h"
#include "platform/engine/Content.h"
#include "platform/gfx/DrawList.h"
#include "platform/gfx/FontAtlas.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"
#include "platform/gfx/SceneCollector.h"
#include "platform/gfx/Screenshot.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace {

namespace pr = com::zarvo::cartbrawl::product;
using platform::DrawList;
using platform::ScreenRect;

/// Where the renderer puts the glyphs of a text, in screen pixels (origin bottom-left).
class TextBounds {
public:
    explicit TextBounds(const platform::FontAtlas& font) : m_font(font) {}

    /// An interface text, laid out inside its rectangle as the renderer lays it.
    ScreenRect Ui(const DrawList::UiItem& item) const {
        std::vector<platform::GlyphQuad> quads;
        const glm::vec2 size = m_font.Layout(item.text, item.fontSize, item.align.x, quads);
        const glm::vec2 box = item.max - item.min;
        const glm::vec2 topLeft{item.min.x + (box.x - size.x) * item.align.x, item.max.y - (box.y - size.y) * (1.0f - item.align.y)};
        ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const platform::GlyphQuad& q : quads) {
            r.min = glm::min(r.min, glm::min(topLeft + q.min, topLeft + q.max));
            r.max = glm::max(r.max, glm::max(topLeft + q.min, topLeft + q.max));
        }
        return r;
    }

    /// A world text seen by the frame's camera; none when it lies behind the camera.
    std::optional<ScreenRect> World(const DrawList::Label& l, const DrawList::View& view, glm::vec2 screen) const {
        const glm::mat4& v = view.view;
        const bool facesCamera = glm::dot(l.right, l.right) < 1e-8f || glm::dot(l.up, l.up) < 1e-8f;
        const glm::vec3 right = facesCamera ? glm::vec3(v[0][0], v[1][0], v[2][0]) : glm::normalize(l.right);
        const glm::vec3 up = facesCamera ? glm::vec3(v[0][1], v[1][1], v[2][1]) : glm::normalize(l.up);
        constexpr float bake = 64.0f;
        std::vector<platform::GlyphQuad> quads;
        const glm::vec2 size = m_font.Layout(l.text, bake, l.align.x, quads);
        const float k = l.height / m_font.LineHeight(bake);
        const glm::mat4 viewProjection = view.projection * view.view;
        ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const platform::GlyphQuad& q : quads) {
            for (const glm::vec2 corner : {q.min, q.max, glm::vec2(q.min.x, q.max.y), glm::vec2(q.max.x, q.min.y)}) {
                const glm::vec3 at = l.position + right * ((corner.x - size.x * l.align.x) * k) +
                                     up * ((corner.y + size.y * (1.0f - l.align.y)) * k);
                const glm::vec4 clip = viewProjection * glm::vec4(at, 1.0f);
                if (clip.w <= 1e-4f) return std::nullopt;
                const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * screen;
                r.min = glm::min(r.min, pixel);
                r.max = glm::max(r.max, pixel);
            }
        }
        return r;
    }

private:
    const platform::FontAtlas& m_font;
};

bool Inside(const ScreenRect& r, glm::vec2 screen) {
    constexpr float slack = 0.5f;  // a glyph's edge may touch the border
    return r.min.x >= -slack && r.min.y >= -slack && r.max.x <= screen.x + slack && r.max.y <= screen.y + slack;
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool Within(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y && inner.max.y <= outer.max.y;
}

/// The contrast of two colours as the web's accessibility guidelines measure it (1 to 21).
float Contrast(const glm::vec4& a, const glm::vec4& b) {
    auto luminance = [](const glm::vec4& c) {
        auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

std::string Describe(const std::string& text, const ScreenRect& r) {
    std::ostringstream out;
    out << '"' << text << "\" at x " << r.min.x << ".." << r.max.x << ", y " << r.min.y << ".." << r.max.y;
    return out.str();
}

struct Size {
    int width, height;
};

class LabelsOnScreen : public ::testing::TestWithParam<Size> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_font.Load(platform::FontAtlas::DefaultPath(), error)) << error;
        platform::Screen::SetSize(GetParam().width, GetParam().height);
    }
    void TearDown() override {
        platform::Screen::ResetSize();
    }
    glm::vec2 ScreenSize() const { return {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}; }

    /// What the frame just run would draw.
    const DrawList& Collect(test::SceneTestContext& ctx) {
        m_collector.Collect(ctx.World(), ctx.Dt(), m_list);
        return m_list;
    }

    /// The interface's texts that reach past the screen's border.
    std::vector<std::string> UiOutside(const DrawList& list) const {
        std::vector<std::string> out;
        const TextBounds bounds(m_font);
        for (const DrawList::UiItem& item : list.ui) {
            if (item.kind != DrawList::UiItem::Kind::Text) continue;
            const ScreenRect r = bounds.Ui(item);
            if (!Inside(r, ScreenSize())) out.push_back(Describe(item.text, r));
        }
        return out;
    }

    /// The world texts under `object` that the frame draws, with their screen rectangles.
    std::vector<std::pair<std::string, ScreenRect>> WorldLabelsOf(const DrawList& list, const platform::SceneObject& object) const {
        std::vector<std::pair<std::string, ScreenRect>> out;
        const TextBounds bounds(m_font);
        for (const platform::WorldText* t : object.GetComponentsInChildren<platform::WorldText>(false)) {
            if (!t->IsActiveAndEnabled() || t->Text().empty()) continue;
            const glm::vec3 at = t->GetTransform().Position();
            for (const DrawList::Label& l : list.labels) {
                if (l.text != t->Text() || glm::distance(l.position, at) > 1e-4f) continue;
                if (auto r = bounds.World(l, list.view, ScreenSize())) out.emplace_back(l.text, *r);
            }
        }
        return out;
    }

    /// The boards standing `above` world units over `object`'s point that the frame draws (sprites facing the
    /// camera), with their screen rectangles.
    std::vector<std::pair<glm::vec4, ScreenRect>> BoardsOf(const DrawList& list, const platform::SceneObject& object,
                                                            float above) const {
        std::vector<std::pair<glm::vec4, ScreenRect>> out;
        const glm::mat4& v = list.view.view;
        const glm::vec3 right{v[0][0], v[1][0], v[2][0]}, up{v[0][1], v[1][1], v[2][1]};
        const glm::mat4 viewProjection = list.view.projection * list.view.view;
        const float floor = object.GetTransform().Position().y;
        for (const platform::SpriteRenderer* sprite : object.GetComponentsInChildren<platform::SpriteRenderer>(false)) {
            const glm::vec3 at = sprite->GetTransform().Position();
            if (!sprite->IsVisible() || at.y < floor + above) continue;
            for (const DrawList::Billboard& b : list.billboards) {
                if (glm::distance(b.position, at) > 1e-4f) continue;
                ScreenRect r{glm::vec2(1e9f), glm::vec2(-1e9f)};
                for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
                    const glm::vec4 clip = viewProjection * glm::vec4(b.position + right * (corner.x * b.size.x * 0.5f) +
                                                                          up * (corner.y * b.size.y * 0.5f), 1.0f);
                    const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * ScreenSize();
                    r.min = glm::min(r.min, pixel);
                    r.max = glm::max(r.max, pixel);
                }
                out.emplace_back(b.color, r);
            }
        }
        return out;
    }

    /// The drop area of the player's team: its signs must be read before the match starts.
    static const platform::SceneObject* PlayerDropArea(platform::World& world) {
        for (auto* player : world.FindAll<com::zarvo::cartbrawl::character::CharacterPlayer>())
            if (const pr::DropArea* area = player->DropArea()) return &area->Object();
        return nullptr;
    }

    test::TempDataFolder m_data{"labels-on-screen"};
    platform::FontAtlas m_font;
    platform::SceneCollector m_collector;
    DrawList m_list;
};

/// Every scene of the build, on its menu and through the start countdown: all interface
/// texts and both signs of the player's drop area ("DROP HERE" and the takings) lie inside
/// the screen, and the signs do not cover each other.
TEST_P(LabelsOnScreen, EveryLevelsMenuAndCountdownKeepTheirTextsInsideTheScreen) {
    test::SceneTestContext ctx;
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    const platform::SceneSource* scenes = ctx.Engine().GetSceneSource();
    int levels = 0;
    // Index 0, the level select, goes on to a level at once.
    for (int index = 1; index < scenes->Count(); ++index) {
        SCOPED_TRACE(scenes->NameAt(index));
        ctx.Engine().RequestSceneLoad(index);
        ctx.Step(20);
        // The first frame of each kind of fault is enough to tell it.
        std::map<std::string, std::string> found;  // the first of each: by what is wrong, where
        auto note = [&found](const std::string& when, const std::string& what) { found.emplace(what.substr(0, what.find(" at x")), when + what); };
        const platform::SceneObject* area = PlayerDropArea(ctx.World());
        ASSERT_NE(area, nullptr);
        ++levels;
        auto check = [&](const DrawList& list, const std::string& when) {
            for (const std::string& bad : UiOutside(list)) note(when, bad);
            const auto signs = WorldLabelsOf(list, *area);
            EXPECT_GE(signs.size(), 2u) << when << "the drop area's caption and takings should be drawn";
            for (const auto& [text, r] : signs)
                if (!Inside(r, ScreenSize())) note(when, Describe(text, r));
            // No panel of the interface lies over them.
            for (const auto& [text, r] : signs)
                for (const DrawList::UiItem& item : list.ui) {
                    const ScreenRect panel{item.min, item.max};
                    if (item.kind == DrawList::UiItem::Kind::Image && item.color.a > 0.5f && Overlap(r, panel) && !Within(r, panel))
                        note(when, "\"" + text + "\" under an interface panel: " + Describe(text, r) + ", the panel " +
                                       Describe(item.sprite, panel));
                }
            // A text lies on a board (the takings on their sign) or clear of it (the caption).
            for (const auto& [text, r] : signs)
                for (const auto& [colour, board] : BoardsOf(list, *area, 1.0f))
                    if (!Within(r, board) && Overlap(r, board)) note(when, "\"" + text + "\" half on a sign board: " + Describe(text, r));
            for (std::size_t i = 0; i < signs.size(); ++i)
                for (std::size_t j = i + 1; j < signs.size(); ++j)
                    if (Overlap(signs[i].second, signs[j].second))
                        note(when, "\"" + signs[i].first + "\" covers \"" + signs[j].first + "\": " +
                                       Describe(signs[i].first, signs[i].second) + ", " + Describe(signs[j].first, signs[j].second));
        };
        check(Collect(ctx), "on the menu: ");
        // The start as the menu's button makes it.
        for (platform::Button* button : ctx.World().FindAll<platform::Button>())
            if (button->Object().ActiveInHierarchy() && button->Object().Name() == "Tap To Start") button->Click();
        for (int frame = 0; frame < 3 * 60; frame += 10) {
            ctx.Step(10);
            check(Collect(ctx), "at frame " + std::to_string(frame) + " of the countdown: ");
        }
        for (const auto& [what, bad] : found) ADD_FAILURE() << bad;
    }
    EXPECT_GE(levels, 12);
}

/// The price label of every product lying in view on each level's menu turns to the camera,
/// stands at least 14 pixels tall on a 960-pixel screen (in proportion on a larger one) and
/// sits on a board it contrasts with at 4.5 to 1 or more.
TEST_P(LabelsOnScreen, PriceLabelsFaceTheCameraLargeAndOnABoardOnEveryLevel) {
    test::SceneTestContext ctx;
    platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    const platform::SceneSource* scenes = ctx.Engine().GetSceneSource();
    const float tallest = 14.0f * ScreenSize().y / 960.0f;
    int checked = 0;
    for (int index = 1; index < scenes->Count(); ++index) {
        SCOPED_TRACE(scenes->NameAt(index));
        ctx.Engine().RequestSceneLoad(index);
        ctx.Step(20);
        const DrawList& list = Collect(ctx);
        const platform::Camera* camera = platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        int level = 0;
        for (const pr::GrabbableProduct* product : pr::GrabbableProduct::All) {
            for (const auto& [text, r] : WorldLabelsOf(list, product->Object())) {
                if (!Inside(r, ScreenSize())) continue;  // out of the view
                ++level;
                const platform::WorldText* label = product->Object().GetComponentInChildren<platform::WorldText>();
                const float facing = glm::dot(label->GetTransform().Forward(), camera->GetTransform().Forward());
                EXPECT_GT(std::abs(facing), 0.999f) << text << " of " << product->Object().Name() << " is turned away";
                EXPECT_GE(r.max.y - r.min.y, tallest) << Describe(text, r);
                bool onBoard = false;
                for (const auto& [colour, board] : BoardsOf(list, product->Object(), 0.0f))
                    onBoard = onBoard || (Within(r, board) && colour.a >= 0.8f && Contrast(colour, label->Color()) >= 4.5f);
                EXPECT_TRUE(onBoard) << Describe(text, r) << " has no board of good contrast under it";
            }
        }
        checked += level;
    }
    EXPECT_GE(checked, 15) << "too few products in view to tell";
}

/// Two regular levels (three and four teams) and the bonus level played by the bot from the menu through the result
/// screen: in every sampled frame the interface's texts stay inside the screen and no score
/// row runs into the match clock; once the match is counted no screen-edge marker shows.
TEST_P(LabelsOnScreen, AutoplayedMatchesKeepTheirTextsInsideTheScreenToTheResult) {
    for (const char* level : {"Level 5", "Level 11", "Level Bonus"}) {
        SCOPED_TRACE(level);
        test::SceneTestContext ctx;
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        platform::Random::Seed(7);
        auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
        app::AutoplayBot& bot = app::AutoplayBot::Install(ctx.Engine(), input->Scripted(), 7);
        const int scene = ctx.Engine().GetSceneSource()->IndexOf(level);
        ASSERT_GE(scene, 0);
        ctx.Engine().RequestSceneLoad(scene);
        ctx.Step(1);
        int frames = 0, samples = 0, afterEnd = 0;
        std::vector<std::string> found;
        while (afterEnd < 3 * 60 && frames < 150 * 60) {
            ctx.Step(1);
            ++frames;
            if (bot.Finished()) {
                ++afterEnd;
                // The screen-edge markers are gone while the result is up.
                for (auto* marker : ctx.World().FindAll<com::zarvo::cartbrawl::ui::RivalPlayerMarker>())
                    if (marker->Marker() && marker->Marker()->Object().ActiveInHierarchy() && found.size() < 20)
                        found.push_back("at " + std::to_string(frames) + ": the rival marker shows over the result");
                for (auto* marker : ctx.World().FindAll<com::zarvo::cartbrawl::ui::SpecialProductMarker>())
                    if (marker->Marker() && marker->Marker()->Object().ActiveInHierarchy() && found.size() < 20)
                        found.push_back("at " + std::to_string(frames) + ": the special-product marker shows over the result");
            }
            if (frames % 5 != 0) continue;
            ++samples;
            const DrawList& list = Collect(ctx);
            for (const std::string& bad : UiOutside(list))
                if (found.size() < 20) found.push_back("at " + std::to_string(frames) + ": " + bad);
            // The rows and the clock, where they are drawn this frame.
            std::vector<const platform::RectTransform*> rows;
            for (auto* row : ctx.World().FindAll<com::zarvo::cartbrawl::ui::TeamScoreItem>())
                if (row->Object().ActiveInHierarchy()) rows.push_back(row->GetComponent<platform::RectTransform>());
            const platform::SceneObject* clock = ctx.World().FindByName("GameCountdown");
            if (!clock || !clock->ActiveInHierarchy()) continue;
            const ScreenRect clockRect = clock->GetComponent<platform::RectTransform>()->ScreenRectangle();
            for (const platform::RectTransform* row : rows)
                if (Overlap(row->ScreenRectangle(), clockRect) && found.size() < 20)
                    found.push_back("at " + std::to_string(frames) + ": a score row of " + row->Object().Name() + " runs into the clock: " + Describe("row", row->ScreenRectangle()) + ", " + Describe("clock", clockRect));
        }
        EXPECT_TRUE(bot.Finished());
        EXPECT_GT(samples, 300);
        for (const std::string& bad : found) ADD_FAILURE() << bad;
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, LabelsOnScreen, ::testing::Values(Size{540, 960}, Size{1080, 1920}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
