/*
 * Drives the player's reactions from a small JSON scene built on the shipped content: emoji faces,
 * the weight-limit face, body growth, speed trails and upgrade bursts. Tests grab products, switch
 * boosts or raise upgrade events, then step time and read what shows. Boosts and upgrades are
 * shared content assets rather than scene objects, so their state can leak between tests. The
 * Reactions fixture therefore switches both boosts off before the scene is created and again at
 * the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "cartbrawl/character/CharacterBuffFeedback.h"
#include "cartbrawl/character/CharacterEmojiReaction.h"
#include "cartbrawl/character/CharacterEmojiReactionPlayer.h"
#include "cartbrawl/character/CharacterPlayer.h"
#include "cartbrawl/character/CharacterUpgradeFeedback.h"
#include "cartbrawl/data/Buff.h"
#include "cartbrawl/data/UpgradeData.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "platform/animation/Animator.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/SceneData.h"
#include "platform/engine/Content.h"
#include "platform/render/ParticleEffect.h"
#include "platform/services/PreferenceStore.h"
#include "support/SceneTestContext.h"

namespace ch = com::zarvo::cartbrawl::character;
namespace pr = com::zarvo::cartbrawl::product;
namespace da = com::zarvo::cartbrawl::data;

namespace {

// The player's character (20, with its reactions, trails and body) by its drop area (10);
// a TV (30), milk (31), soda (32), cereal (33) and a golden box (34); a game controller so
// boosts can be switched on.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "GameController", "components": [{"type": "GameController"}]},
  {"id": 3, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "m_Size": [60, 1, 60]}]},
  {"id": 10, "template": "DropArea", "position": [-8, 0, -8],
   "overrides": [{"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team1"}}]},
  {"id": 20, "template": "Player", "position": [0, 0, 0], "overrides": [{"component": "CharacterPlayer", "m_DropArea": {"ref": 10}}]},
  {"id": 30, "template": "products/Tv", "position": [5, 0.35, 5]},
  {"id": 31, "template": "products/Milk", "position": [6, 0.35, 5]},
  {"id": 32, "template": "products/Soda", "position": [7, 0.35, 5]},
  {"id": 33, "template": "products/Cereal", "position": [8, 0.35, 5]},
  {"id": 34, "template": "SpecialProduct", "position": [9, 0.35, 5]}
]})";

/// The "Hide" animation asked for (this frame) or playing.
bool Hiding(const platform::Animator& animator) {
    // Both are needed: a trigger just set has not changed the state yet, and once the state has
    // changed the trigger may be used up.
    return animator.GetTrigger("Hide") || animator.GetCurrentAnimatorStateInfo().IsName("Hide");
}

// Returns the library's shared asset, so a change reaches whatever listens to that boost. A path
// to another asset type throws std::bad_cast.
da::Buff& BuffAsset(const char* path) {
    return dynamic_cast<da::Buff&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, path));
}

struct Reactions {
    Reactions() {
        platform::PreferenceStore::CloseInstance();
        BuffAsset("buffs/SpeedBuff").SetIsActive(false);
        BuffAsset("buffs/CarryBuff").SetIsActive(false);
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(kScene, "reaction-fixture")->Create(ctx.World());
        ctx.Step(2);
        player = scene.Find(20)->GetComponent<ch::CharacterPlayer>();
        emoji = scene.Find(20)->GetComponent<ch::CharacterEmojiReactionPlayer>();
        feedback = scene.Find(20)->GetComponent<ch::CharacterBuffFeedback>();
    }
    // Runs before the members are destroyed, so the boosts go off while the scene and its
    // listeners still exist.
    ~Reactions() {
        BuffAsset("buffs/SpeedBuff").SetIsActive(false);
        BuffAsset("buffs/CarryBuff").SetIsActive(false);
    }
    pr::ProductGrabber* Grabber() const { return player->ProductGrabber(); }
    void Grab(int id) { Grabber()->CarryProduct(scene.Find(id)->GetComponent<pr::GrabbableProduct>(), true); }
    // Searches the whole world by name but accepts only objects under the player, and gives null
    // when there is none.
    platform::SceneObject* Child(const std::string& name) const {
        for (platform::SceneObject* o : ctx.World().Objects())
            if (o->Name() == name && o->IsChildOf(*scene.Find(20))) return o;
        return nullptr;
    }
    // Relies on the body being the first child of the player's object; reordering the template
    // would measure something else.
    glm::vec3 BodyScale() const { return scene.Find(20)->Child(0)->GetTransform().LocalScale(); }

    // Mutable so the const helpers can reach the world. Declared before the scene, so it is
    // created first and destroyed last.
    mutable test::SceneTestContext ctx{0.02f};
    platform::SceneInstance scene;
    ch::CharacterPlayer* player = nullptr;
    ch::CharacterEmojiReactionPlayer* emoji = nullptr;
    ch::CharacterBuffFeedback* feedback = nullptr;
};

// The second face appears 2 s into the first. If the first face's three seconds kept running, they
// would clear the bubble 1 s later, which the check at 1.5 s would catch.
TEST(CharacterEmojiReaction, ASecondFaceReplacesTheFirstAndStaysThreeSecondsFromItsOwnStart) {
    Reactions r;
    EXPECT_EQ(r.emoji->ShownEmoji(), "");
    r.emoji->Push();
    EXPECT_EQ(r.emoji->ShownEmoji(), "emoji_laughing");
    r.ctx.StepSeconds(2.0f);
    r.emoji->Pushed(nullptr);
    EXPECT_EQ(r.emoji->ShownEmoji(), "emoji_mad");
    // (seconds after the second face, what shows)
    const std::vector<std::pair<float, const char*>> timeline{{1.5f, "emoji_mad"}, {2.9f, "emoji_mad"}, {3.1f, "emoji_mad"},
                                                              {3.3f, ""}};
    float at = 0.0f;
    platform::Animator* bubble = r.Child("Emoji")->GetComponent<platform::Animator>();
    for (const auto& [seconds, face] : timeline) {
        SCOPED_TRACE(seconds);
        // The timeline holds times since the second face, so only the difference is stepped: 1.5,
        // then 1.4, 0.2 and 0.2 s.
        r.ctx.StepSeconds(seconds - at);
        at = seconds;
        EXPECT_EQ(r.emoji->ShownEmoji(), face);
        // Selects the 3.1 s row, where the face is still set while its bubble is already playing
        // the hide animation.
        if (seconds > 3.0f && seconds < 3.2f) {
            EXPECT_TRUE(Hiding(*bubble));
        }
    }
}

TEST(CharacterEmojiReaction, GrabsShowCleverWithAStolenProductOnTheStackElseSurprisedWithASpecialOne) {
    Reactions r;
    r.Grab(33);
    EXPECT_EQ(r.emoji->ShownEmoji(), "");  // an ordinary product: nothing to say
    r.Grab(34);
    EXPECT_EQ(r.emoji->ShownEmoji(), "emoji_surprised");
    // A product taken out of a drop area counts as taken from another player; while it is on
    // the stack even an ordinary grab is clever.
    r.Grabber()->DropAllProduct(r.scene.Find(10)->GetComponent<pr::DropArea>());
    // Gives the delivery time to finish before the product is taken back out.
    r.ctx.StepSeconds(1.3f);
    auto* delivered = r.scene.Find(33)->GetComponent<pr::GrabbableProduct>();
    r.scene.Find(33)->SetActive(true);
    r.Grab(33);
    ASSERT_TRUE(delivered->WasInDropArea());
    EXPECT_EQ(r.emoji->ShownEmoji(), "emoji_clever");
    // Longer than a face lasts, so the next clever face must come from the new grab and not from
    // the old one.
    r.ctx.StepSeconds(3.5f);
    EXPECT_EQ(r.emoji->ShownEmoji(), "");
    // The milk has not been in a drop area; the cereal still on the stack is what makes this grab
    // clever.
    r.Grab(31);
    EXPECT_EQ(r.emoji->ShownEmoji(), "emoji_clever");
}

TEST(CharacterEmojiReactionPlayer, TheWeightLimitFaceShowsFromNinetyPercentAndLeavesWithTheStack) {
    Reactions r;
    const float limit = r.Grabber()->Parameters()->MaxWeight();
    ASSERT_FLOAT_EQ(limit, 8.0f);
    // (product, stack weight after it, face shown): 7 of 8 is below 90 %, 8.5 above.
    const std::vector<std::pair<int, bool>> grabs{{30, false}, {31, false}, {33, false}, {32, true}};
    // The threshold is 0.9 * 8 = 7.2. After the cereal the stack weighs 7 and the face stays off;
    // the soda adds 1.5, and 8.5 switches it on.
    for (const auto& [id, shown] : grabs) {
        r.Grab(id);
        EXPECT_EQ(r.emoji->WeightLimitShown(), shown) << "at " << r.Grabber()->WeightCarrying();
    }
    // A bigger limit (the carry boost) and one more grab: below 90 % again, off at once.
    BuffAsset("buffs/CarryBuff").SetIsActive(true);
    r.Grab(34);
    // The golden box brings the stack to 11.5, so the boosted limit must be above about 12.8 for
    // the face to go.
    EXPECT_LT(r.Grabber()->WeightCarrying(), 0.9f * r.Grabber()->Parameters()->MaxWeight());
    EXPECT_FALSE(r.emoji->WeightLimitShown());
    BuffAsset("buffs/CarryBuff").SetIsActive(false);
    r.Grab(30);  // (already on the stack: the check runs again at 11.5 of 8)
    ASSERT_TRUE(r.emoji->WeightLimitShown());

    // Dropping everything plays the face's "Hide" and switches it off 0.2 s later.
    r.Grabber()->DropAllProduct();
    EXPECT_TRUE(r.emoji->WeightLimitShown());
    EXPECT_TRUE(Hiding(*r.Child("WeightLimit")->GetComponent<platform::Animator>()));
    r.ctx.StepSeconds(0.1f);
    EXPECT_TRUE(r.emoji->WeightLimitShown());
    // 0.25 s after the drop in total, just past the 0.2 s delay.
    r.ctx.StepSeconds(0.15f);
    EXPECT_FALSE(r.emoji->WeightLimitShown());
}

TEST(CharacterBuffFeedback, TheCarryBoostGrowsTheBodyByAFifthInOneAndAHalfSecondsAndItsEndShrinksIt) {
    Reactions r;
    const glm::vec3 original = r.BodyScale();
    EXPECT_EQ(r.feedback->OriginalScale(), original);
    BuffAsset("buffs/CarryBuff").SetIsActive(true);
    r.ctx.StepSeconds(0.7f);
    EXPECT_GT(r.BodyScale().y, original.y * 1.05f);
    EXPECT_LT(r.BodyScale().y, original.y * 1.2f + 1e-4f);
    r.ctx.StepSeconds(0.85f);
    // Compared exactly: a finished change has to land on the target scale itself, not merely near
    // it.
    EXPECT_EQ(r.BodyScale(), original * 1.2f);
    // A change to the scale it already has is skipped.
    r.feedback->ChangeScale(original, original * 1.2f);
    r.ctx.Step();
    EXPECT_EQ(r.BodyScale(), original * 1.2f);
    BuffAsset("buffs/CarryBuff").SetIsActive(false);
    r.ctx.StepSeconds(1.55f);
    EXPECT_EQ(r.BodyScale(), original);
}

TEST(CharacterBuffFeedback, SpeedTrailsShowExactlyWhileTheSpeedBoostIsActive) {
    Reactions r;
    std::vector<platform::SceneObject*> trails;
    for (platform::SceneObject* o : r.ctx.World().Objects())
        if (o->Name() == "SpeedTrail") trails.push_back(o);
    ASSERT_EQ(trails.size(), 2u);
    // Starting with on, then off and on again, shows that the trails follow both directions. No
    // step lies between switch and check, so the reaction has to happen within SetIsActive.
    for (bool active : {true, false, true}) {
        BuffAsset("buffs/SpeedBuff").SetIsActive(active);
        for (platform::SceneObject* t : trails) EXPECT_EQ(t->ActiveSelf(), active);
    }
}

TEST(CharacterUpgradeFeedback, BuyingASpeedOrCarryLevelPlaysItsBurst) {
    Reactions r;
    auto& speed = dynamic_cast<da::UpgradeData&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, "upgrades/SpeedUpgrade"));
    auto& carry = dynamic_cast<da::UpgradeData&>(platform::ContentLibrary::Asset(CARTBRAWL_SOURCE_CONTENT, "upgrades/CarryUpgrade"));
    auto* speedBurst = r.Child("SpeedParticle")->GetComponent<platform::ParticleEffect>();
    auto* carryBurst = r.Child("CarryParticle")->GetComponent<platform::ParticleEffect>();
    EXPECT_FALSE(speedBurst->IsPlaying());
    // Raises the upgrade event directly, so neither money nor a real purchase is involved. The
    // carry burst must stay silent until its own event.
    speed.OnUpgrade.Invoke();
    EXPECT_TRUE(speedBurst->IsPlaying());
    EXPECT_FALSE(carryBurst->IsPlaying());
    carry.OnUpgrade.Invoke();
    EXPECT_TRUE(carryBurst->IsPlaying());
}

}  // namespace
