/*
 * Follows a push from the rival's entry into the area, through the clip's hit, to the moment the
 * victim is free again. At the hit the stack changes hands and the target starts falling; the
 * shove and OnPushed come one step later; then follow lying, getting up under protection, and
 * control returning. Some cases let the area and clip drive this, others call the push methods
 * directly to reach overlaps that are hard to time. Every case builds its own PushScene, which
 * also installs a recording vibration backend.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "cartbrawl/character/CharacterPushHaptic.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"

namespace {

using namespace chartest;
using TeamType = ch::CharacterTeam::TeamType;

/// A pusher (Team1) facing +z, and a rival (Team2) carrying three products, first waiting
/// away from it and then placed right in front of it, inside its push area.
struct PushScene {
    Arena arena;
    Runner pusher;
    Runner target;
    std::vector<pr::GrabbableProduct*> stack;
    // Not owned: the backend belongs to Haptics, and this pointer only gives the tests access to
    // its recording.
    platform::RecordingHaptics* haptics = nullptr;

    PushScene(float recovery, float invincibility) {
        haptics = &static_cast<platform::RecordingHaptics&>(
            platform::Haptics::SetBackend(std::make_unique<platform::RecordingHaptics>(true)));
        pusher = arena.MakeRunner("Pusher", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
        target = arena.MakeRunner("Target", arena.Team(TeamType::Team2), {6.0f, 0.0f, 0.0f});
        target.object->AddComponent<ch::CharacterPushHaptic>();
        target.push->m_RecoveryTime = recovery;
        target.push->m_InvincibilityTime = invincibility;
        pusher.push->m_PushForce = 10.0f;
        target.push->m_PushForce = 1.0f;  // the pusher's force counts, never the target's
        arena.ctx.Step(2);
        stack = arena.Load(target, arena.Kind(1.0f), 3);
        arena.ctx.Step(5);
    }

    // Only sets the transform. The pusher's area notices the target in a later step, so callers
    // must step the arena before expecting a push.
    void StepIntoArea() { target.object->GetTransform().SetPosition({0.0f, 0.0f, 1.3f}); }
};

TEST(CharacterPush, HitAtTheClipsMomentTakesTheWholeStackReversedAndKnocksTheTargetDown) {
    PushScene s(1.0f, 0.0f);
    ASSERT_EQ(s.target.grabber->ProductsCarryingCount(), 3);
    // A copy, because the hit empties the target's stack. A stack of a, b, c has to arrive on the
    // pusher as c, b, a.
    const std::vector<pr::GrabbableProduct*> before = s.target.grabber->CarryingProducts();

    int pushStartFrame = -1;
    float pushStartTime = 0.0f;
    // On the push behaviour, OnPush marks the start of the push, while the area's event of the
    // same name relays the hit. The hit is therefore expected kPushHit seconds after this time.
    s.pusher.push->OnPush.Add(&s, [&] {
        pushStartFrame = platform::Time::frameCount();
        pushStartTime = platform::Time::time();
    });
    int allDroppedFrame = -1;
    s.target.grabber->OnAllProductsDropped.Add(&s, [&] { allDroppedFrame = platform::Time::frameCount(); });
    int grabs = 0;
    int lastGrabFrame = -1;
    s.pusher.grabber->OnProductGrabbed.Add(&s, [&] {
        ++grabs;
        lastGrabFrame = platform::Time::frameCount();
    });
    glm::vec3 velocityWhenHit{0.0f};
    int pushedEvents = 0;
    ch::CharacterPushBehaviour* reportedPusher = nullptr;
    s.target.push->OnPushed.Add(&s, [&](ch::CharacterPushBehaviour* by) {
        ++pushedEvents;
        reportedPusher = by;
        // Sampled inside the event, since later steps may already have changed the speed.
        velocityWhenHit = s.target.body->Velocity();
    });

    s.StepIntoArea();
    for (int i = 0; i < 10 && pushStartFrame < 0; ++i) s.arena.ctx.Step(1);
    ASSERT_GE(pushStartFrame, 0) << "the rival in front never started a push";
    EXPECT_EQ(s.pusher.area->CharacterToBePushed(), s.target.Push());
    EXPECT_FALSE(s.pusher.movement->CanMove());

    // Nothing changes hands before the clip's hit moment.
    s.arena.ctx.StepSeconds(kPushHit - 0.06f);
    EXPECT_EQ(s.target.grabber->ProductsCarryingCount(), 3);
    EXPECT_FALSE(s.target.push->IsFalling());
    float hitTime = -1.0f;
    // The wait above stops 0.06 s short of the hit; single steps then find the exact moment of the
    // transfer, and the limit of 10 keeps a missing hit from looping forever.
    for (int i = 0; i < 10 && s.pusher.grabber->ProductsCarryingCount() == 0; ++i) {
        s.arena.ctx.Step(1);
        hitTime = platform::Time::time();
    }
    EXPECT_NEAR(hitTime - pushStartTime, kPushHit, 0.05f);

    // Stack passed over in one frame, the target's top product lowest on the pusher.
    ASSERT_EQ(s.pusher.grabber->ProductsCarryingCount(), 3);
    EXPECT_EQ(s.target.grabber->ProductsCarryingCount(), 0);
    const std::vector<pr::GrabbableProduct*> after = s.pusher.grabber->CarryingProducts();
    EXPECT_EQ(after, std::vector<pr::GrabbableProduct*>(before.rbegin(), before.rend()));
    EXPECT_EQ(grabs, 3);
    EXPECT_EQ(allDroppedFrame, lastGrabFrame);
    EXPECT_TRUE(s.target.push->IsFalling());
    EXPECT_FALSE(s.target.push->CanBePushed());
    EXPECT_FALSE(s.pusher.push->CanPush());  // it carries the stolen stack now
    EXPECT_EQ(s.target.object->Layer(), kFallingLayer);

    // The shove comes one frame later, away from the pusher, with the pusher's force.
    EXPECT_EQ(pushedEvents, 0);
    s.arena.ctx.Step(1);
    ASSERT_EQ(pushedEvents, 1);
    EXPECT_EQ(reportedPusher, s.pusher.Push());
    // The target stands straight ahead on +z, so the whole force of 10 shows up in z and nothing
    // in x. Using the target's own force would give 1.
    EXPECT_NEAR(velocityWhenHit.z, 10.0f, 1e-3f);
    EXPECT_NEAR(velocityWhenHit.x, 0.0f, 1e-3f);
    EXPECT_TRUE(s.target.animator->GetBool("IsFalling"));
    EXPECT_TRUE(s.target.animator->GetBool("FallFront"));  // hit from behind
    EXPECT_EQ(s.haptics->Played(), std::vector<int>{platform::Haptics::c_PeekMilliseconds});
}

TEST(CharacterPush, TheTargetLiesGetsUpProtectedAndIsFreeAgain) {
    PushScene s(1.0f, 0.5f);
    int finished = 0;
    float pushedAt = -1.0f;
    float finishedAt = -1.0f;
    s.target.push->OnPushed.Add(&s, [&](ch::CharacterPushBehaviour*) { pushedAt = platform::Time::time(); });
    s.target.push->OnFinishBePushed.Add(&s, [&] {
        ++finished;
        finishedAt = platform::Time::time();
    });
    int pusherDone = 0;
    s.pusher.push->OnFinishPushing.Add(&s, [&] { ++pusherDone; });
    s.StepIntoArea();
    for (int i = 0; i < 40 && pushedAt < 0.0f; ++i) s.arena.ctx.Step(1);
    ASSERT_GE(pushedAt, 0.0f);

    // The pusher's clip ends: it may move again.
    s.arena.ctx.StepSeconds(kPushLength);
    EXPECT_EQ(pusherDone, 1);
    EXPECT_TRUE(s.pusher.movement->CanMove());

    // Lying for the recovery time, then up but protected and still locked.
    s.arena.ctx.StepSeconds(1.0f - kPushLength - 0.04f);
    EXPECT_TRUE(s.target.push->IsFalling());
    EXPECT_FALSE(s.target.movement->CanMove());
    s.arena.ctx.StepSeconds(0.06f);
    EXPECT_FALSE(s.target.push->IsFalling());
    EXPECT_TRUE(s.target.push->IsInvincible());
    EXPECT_FALSE(s.target.push->CanBePushed());
    EXPECT_EQ(s.target.object->Layer(), kPlayerLayer);
    EXPECT_FALSE(s.target.movement->CanMove());
    EXPECT_EQ(finished, 0);

    s.arena.ctx.StepSeconds(0.16f);
    EXPECT_EQ(finished, 1);
    // Control returns after the recovery time, a further 0.1 s and one step, not at the moment of
    // getting up.
    EXPECT_NEAR(finishedAt - pushedAt, 1.0f + 0.1f + kDt, 0.05f);
    EXPECT_TRUE(s.target.movement->CanMove());
    EXPECT_FALSE(s.target.animator->GetBool("IsFalling"));
    EXPECT_LT(glm::length(s.target.body->Velocity()), 1e-3f);
    EXPECT_TRUE(s.target.push->IsInvincible());
    s.arena.ctx.StepSeconds(0.52f);
    EXPECT_FALSE(s.target.push->IsInvincible());
    EXPECT_TRUE(s.target.push->CanBePushed());
}

TEST(CharacterPush, AFallingTargetIsNotKnockedDownTwiceButStillLosesItsStack) {
    PushScene s(1.0f, 0.0f);
    int pushed = 0;
    s.target.push->OnPushed.Add(&s, [&](ch::CharacterPushBehaviour*) { ++pushed; });
    // BePushed alone leaves the stack with the target. Taking it is the work of PushCharacter,
    // which does so within the call, even when it cannot knock the target down again.
    s.target.push->BePushed(s.pusher.Push());
    ASSERT_TRUE(s.target.push->IsFalling());
    // The hit of another push lands on the falling target.
    s.pusher.push->PushCharacter(s.target.Push());
    EXPECT_EQ(s.pusher.grabber->ProductsCarryingCount(), 3);
    EXPECT_EQ(s.target.grabber->ProductsCarryingCount(), 0);
    s.arena.ctx.StepSeconds(0.5f);
    EXPECT_EQ(pushed, 1);
}

TEST(CharacterPush, TwoCharactersOnTheSameSpotFallInPlace) {
    PushScene s(1.0f, 0.0f);
    // Kept apart from the solver: two bodies in one spot would be pushed out of each other.
    s.pusher.object->SetLayer(kFallingLayer);
    s.target.object->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    // Starts non-zero so that the check also fails if OnPushed never arrives.
    glm::vec3 velocity{1.0f};
    s.target.push->OnPushed.Add(&s, [&](ch::CharacterPushBehaviour*) { velocity = s.target.body->Velocity(); });
    s.target.push->BePushed(s.pusher.Push());
    s.arena.ctx.Step(1);
    // With no distance between the two there is no direction to shove in. A NaN from normalising a
    // zero vector would fail this comparison too. Height is left out because gravity may act on
    // it.
    EXPECT_LT(glm::length(glm::vec3(velocity.x, 0.0f, velocity.z)), 1e-3f);
}

TEST(CharacterPush, PlayerKnockedDownMidPushRegainsControlOnlyWhenItGetsUp) {
    PushScene s(1.0f, 0.0f);
    s.pusher.push->StartPushCharacter(s.target.Push());
    ASSERT_FALSE(s.pusher.movement->CanMove());
    s.pusher.push->BePushed(s.target.Push());
    s.arena.ctx.Step(2);
    int finishedPushing = 0;
    s.pusher.push->OnFinishPushing.Add(&s, [&] { ++finishedPushing; });
    // Stands in for the clip's end. The event is still raised, but control stays locked because
    // the fall now holds it.
    s.pusher.push->FinishPushCharacter();
    EXPECT_EQ(finishedPushing, 1);
    EXPECT_FALSE(s.pusher.movement->CanMove());
    // PushScene sets recovery only on the target, so this wait has to cover the pusher's own
    // default times.
    s.arena.ctx.StepSeconds(1.2f);
    EXPECT_TRUE(s.pusher.movement->CanMove());
}

}  // namespace
