#pragma once
// A plain two-team match arena loaded headless as "Level 1" (the first level as it was
// before it became the tutorial: fixtures/MatchArena.json), as a player meets it: taps and
// drags go through the scripted pointer of the input layer, and what the tests read comes
// from the registries and the interface.
#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/core/PlayerData.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "cartbrawl/product/TeamScore.h"
#include "cartbrawl/characterio/CharacterIOInput.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/engine/Content.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ContentSceneSource.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Screen.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

namespace level1 {

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;

/// One physics step per frame, so a second is 50 frames.
inline constexpr float kDt = 0.02f;

inline float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
inline float FlatSpeed(const glm::vec3& v) { return glm::length(glm::vec2(v.x, v.z)); }

inline com::zarvo::cartbrawl::data::Buff& BuffAsset(const char* path) {
    return dynamic_cast<com::zarvo::cartbrawl::data::Buff&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, path));
}

class Level1Scene {
public:
    /// With `shipped`, the build's own "Level 1" (the tutorial) instead of the match arena.
    explicit Level1Scene(int gamesPlayed = 0, std::uint64_t seed = 11, bool shipped = false) {
        // A fresh memory-only store: no upgrades bought, the given number of matches done.
        platform::PreferenceStore::CloseInstance();
        com::zarvo::cartbrawl::PlayerData::SetGamesPlayed(gamesPlayed);
        // Boosts are shared assets that outlive scenes (and earlier tests).
        BuffAsset("buffs/SpeedBuff").SetIsActive(false);
        BuffAsset("buffs/CarryBuff").SetIsActive(false);
        platform::Screen::ResetSize();
        platform::Random::Seed(seed);
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        // The build's scene list with the arena in the first level's place.
        std::vector<platform::ProjectSettings::SceneEntry> scenes = ctx.Engine().Settings().scenes;
        for (auto& scene : scenes)
            if (scene.name == "Level 1" && !shipped) scene.path = "../../tests/scenarios/fixtures/MatchArena";
        ctx.Engine().SetSceneSource(std::make_unique<platform::ContentSceneSource>(CARTBRAWL_SOURCE_CONTENT, scenes));
        platform::SceneManager::LoadScene("Level 1");
        // The load happens at the start of the next frame; the second lets products settle.
        ctx.Step(2);
        if (platform::SceneManager::ActiveSceneName() != "Level 1") ADD_FAILURE() << "Level 1 did not load";
    }
    ~Level1Scene() { platform::PreferenceStore::CloseInstance(); }
    Level1Scene(const Level1Scene&) = delete;
    Level1Scene& operator=(const Level1Scene&) = delete;

    // --- what the scene holds -----------------------------------------------------------

    ch::CharacterPlayer* Player() const {
        for (ch::Character* c : ch::Character::All)
            if (auto* p = dynamic_cast<ch::CharacterPlayer*>(c)) return p;
        ADD_FAILURE() << "no player's character registered";
        return nullptr;
    }
    pr::ProductGrabber* Grabber() const { return Player()->ProductGrabber(); }
    com::zarvo::characterio::CharacterIOMovement* Movement() const {
        return Player()->GetComponent<com::zarvo::characterio::CharacterIOMovement>();
    }
    com::zarvo::characterio::CharacterIOInput* InputComponent() const {
        return Player()->GetComponent<com::zarvo::characterio::CharacterIOInput>();
    }
    platform::Rigidbody* Body() const { return Player()->GetComponent<platform::Rigidbody>(); }
    glm::vec3 PlayerPosition() const { return Player()->GetTransform().Position(); }

    static ch::TeamScore* ScoreOf(ch::CharacterTeam::TeamType team) {
        for (ch::TeamScore* s : ch::TeamScore::All)
            if (s->CharacterTeam() && s->CharacterTeam()->Type() == team) return s;
        ADD_FAILURE() << "no team score registered for that team";
        return nullptr;
    }
    ch::TeamScore* PlayerScore() const { return ScoreOf(Player()->CharacterTeam()->Type()); }

    com::zarvo::cartbrawl::core::GameController& Controller() const {
        auto* gc = com::zarvo::cartbrawl::core::GameController::Instance();
        if (!gc) ADD_FAILURE() << "no game controller";
        return *gc;
    }

    platform::SceneObject& Named(const std::string& name) const {
        platform::SceneObject* o = ctx.World().FindByName(name);
        if (!o) ADD_FAILURE() << "no object named " << name;
        return *o;
    }
    /// The text of the first interface label on `name` or under it.
    std::string LabelText(const std::string& name) const {
        auto* label = Named(name).GetComponentInChildren<platform::TextLabel>(true);
        return label ? label->Text() : std::string("<no label>");
    }
    bool Shown(const std::string& name) const { return Named(name).ActiveInHierarchy(); }

    float Now() const { return static_cast<float>(ctx.Engine().GameTime()); }

    // --- the player's finger ------------------------------------------------------------

    platform::ScriptedPointer& Finger() { return ctx.Engine().FindSystem<platform::InputSystem>()->Scripted(); }

    /// Taps the middle of an interface element (a press, a frame, a release, a frame).
    void Tap(const std::string& name) {
        auto* rect = Named(name).GetComponent<platform::RectTransform>();
        ASSERT_NE(rect, nullptr) << name << " is not an interface element";
        TapAt(rect->ScreenRectangle().Center());
    }
    void TapAt(const glm::vec2& screen) {
        Finger().Press(screen);
        ctx.Step(1);
        Finger().Release();
        ctx.Step(1);
    }

    /// Taps the start control and waits out the start countdown; returns the game time at
    /// which the match began (the player's input came on).
    float StartMatch() {
        TapAt({platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.5f});
        for (int frame = 0; frame < static_cast<int>(4.0f / kDt) && !InputComponent()->Enabled(); ++frame) ctx.Step(1);
        if (!InputComponent()->Enabled()) ADD_FAILURE() << "the match did not start";
        return Now();
    }

    /// Holds a finger down and drags it so the character runs towards `target` (re-aimed
    /// every frame, like a player would), until `done` holds or `seconds` pass; then lifts
    /// it. Returns whether `done` held.
    bool RunTowards(const glm::vec3& target, float seconds, const std::function<bool()>& done) {
        return RunTowards([target] { return target; }, seconds, done);
    }
    bool RunTowards(const std::function<glm::vec3()>& target, float seconds, const std::function<bool()>& done) {
        const glm::vec2 anchor{platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.4f};
        Finger().Press(anchor);
        ctx.Step(1);
        bool reached = false;
        for (int frame = 0; frame < static_cast<int>(seconds / kDt) && !reached; ++frame) {
            const glm::vec3 to = target() - PlayerPosition();
            glm::vec2 dir(to.x, to.z);  // screen right is world +x, screen up is world +z
            if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir);
            Finger().MoveTo(anchor + dir * 120.0f);
            ctx.Step(1);
            reached = done();
        }
        Finger().Release();
        ctx.Step(1);
        return reached;
    }

    /// The loose product nearest to the player.
    pr::GrabbableProduct* NearestLooseProduct() const {
        pr::GrabbableProduct* best = nullptr;
        for (pr::GrabbableProduct* p : pr::GrabbableProduct::All) {
            if (!p->CanBeGrabbed()) continue;
            if (!best || Flat(p->GetTransform().Position(), PlayerPosition()) <
                             Flat(best->GetTransform().Position(), PlayerPosition()))
                best = p;
        }
        return best;
    }

    /// Runs into the nearest loose product until the grabber has taken it.
    pr::GrabbableProduct* GrabNearest(float seconds = 6.0f) {
        pr::GrabbableProduct* p = NearestLooseProduct();
        if (!p) {
            ADD_FAILURE() << "no loose product left";
            return nullptr;
        }
        const bool taken = RunTowards([p] { return p->GetTransform().Position(); }, seconds,
                                      [this, p] { return p->Grabber() == Grabber(); });
        if (!taken) ADD_FAILURE() << "the character never took the product it ran into";
        return p;
    }

    mutable test::SceneTestContext ctx{kDt};
};

}  // namespace level1
