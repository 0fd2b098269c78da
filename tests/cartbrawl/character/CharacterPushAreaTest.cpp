/*
 * Moves runners into another runner's push area and checks whom the area announces, whom it
 * remembers as target and whom a hit finally reaches. The area reacts to trigger entries, so a
 * visitor is placed through its transform and the arena is then stepped. Most area cases swap the
 * wired listeners for recording ones to keep a push from running; the second-rival case keeps them
 * and follows the push to the fall. The vibration case skips the area and calls BePushed directly.
 */
#include <gtest/gtest.h>

#include "CharacterFixture.h"
#include "cartbrawl/character/CharacterPushHaptic.h"
#include "platform/services/Haptics.h"

namespace {

using namespace chartest;
using TeamType = ch::CharacterTeam::TeamType;

enum class Visitor { Rival, TeamMate, FallingRival, ProtectedRival };

// One visitor and what the owner's area should make of it. FallingRival and ProtectedRival are the
// same knock-down seen at two moments, 1.05 s apart.
struct AreaCase {
    const char* name;
    Visitor visitor;
    bool ownerCarries;
    bool pushStarts;
};

class PushAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PushAreaTest, FindsOnlyPushableRivalsWhileEmptyHanded) {
    const AreaCase& c = GetParam();
    Arena arena;
    ch::CharacterTeam& own = arena.Team(TeamType::Team1);
    ch::CharacterTeam& other = arena.Team(TeamType::Team3);
    Runner owner = arena.MakeRunner("Owner", own, {0.0f, 0.0f, 0.0f});
    const bool mate = c.visitor == Visitor::TeamMate;
    Runner visitor = arena.MakeRunner("Visitor", mate ? own : other, {8.0f, 0.0f, 0.0f});
    // Stands on the far side and only serves to knock the visitor down, so the owner's own push
    // state stays untouched by the preparation.
    Runner bystander = arena.MakeRunner("Bystander", other, {-8.0f, 0.0f, 0.0f});
    // Counting only: the push itself is the push behaviour's business.
    owner.area->OnPushStart.RemoveAllListeners();
    std::vector<ch::CharacterPushBehaviour*> started;
    owner.area->OnPushStart.AddListener(&started, [&](ch::CharacterPushBehaviour* t) { started.push_back(t); });
    arena.ctx.Step(2);
    if (c.ownerCarries) arena.Load(owner, arena.Kind(1.0f), 1);
    if (c.visitor == Visitor::FallingRival || c.visitor == Visitor::ProtectedRival)
        visitor.push->BePushed(bystander.Push());
    if (c.visitor == Visitor::ProtectedRival) arena.ctx.StepSeconds(1.05f);  // up, still protected
    arena.ctx.Step(1);
    // Confirms the preparation before the visitor moves: with a badly timed wait it would still be
    // lying or already be free, and the case would test something else.
    ASSERT_EQ(visitor.push->IsFalling(), c.visitor == Visitor::FallingRival);
    ASSERT_EQ(visitor.push->IsInvincible(), c.visitor == Visitor::ProtectedRival);

    visitor.object->GetTransform().SetPosition({0.0f, 0.0f, 1.3f});
    // A knock-down shoves the visitor, and leftover speed could carry it out of the area again
    // during the next steps.
    visitor.body->SetVelocity(glm::vec3(0.0f));
    arena.ctx.Step(3);
    if (c.pushStarts) {
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0], visitor.Push());
        EXPECT_EQ(owner.area->CharacterToBePushed(), visitor.Push());
    } else {
        EXPECT_TRUE(started.empty());
        // A refused visitor is not remembered either, so a later hit would find no target.
        EXPECT_EQ(owner.area->CharacterToBePushed(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Visitors, PushAreaTest,
                         ::testing::Values(AreaCase{"Rival", Visitor::Rival, false, true},
                                           AreaCase{"TeamMate", Visitor::TeamMate, false, false},
                                           AreaCase{"RivalWhileCarrying", Visitor::Rival, true, false},
                                           AreaCase{"FallingRival", Visitor::FallingRival, false, false},
                                           AreaCase{"ProtectedRival", Visitor::ProtectedRival, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

/// Counts the trigger entries its object hears.
class EntryProbe : public platform::Behaviour {
public:
    // On a crate that stays put, repeated entries can only come from the owner's trigger going off
    // and on, so this count reveals the toggling.
    void OnTriggerEnter(platform::Collider&) override { ++entries; }
    int entries = 0;
};

// An entry refused while the owner carries is not retried once its hands are free, because the
// rival is already inside. A loose object makes the area switch its collider off and on, which
// turns the rival's presence into a fresh entry.
TEST(CharacterPushArea, ALooseThingReArmsTheAreaForARivalAlreadyInside) {
    Arena arena;
    Runner owner = arena.MakeRunner("Owner", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
    Runner rival = arena.MakeRunner("Rival", arena.Team(TeamType::Team2), {8.0f, 0.0f, 0.0f});
    owner.area->OnPushStart.RemoveAllListeners();
    int started = 0;
    owner.area->OnPushStart.AddListener(&started, [&](ch::CharacterPushBehaviour*) { ++started; });
    arena.ctx.Step(2);
    std::vector<pr::GrabbableProduct*> carried = arena.Load(owner, arena.Kind(1.0f), 1);
    arena.ctx.Step(2);
    rival.object->GetTransform().SetPosition({0.0f, 0.0f, 1.3f});
    arena.ctx.Step(3);
    EXPECT_EQ(started, 0);  // the owner carries

    owner.grabber->DropAllProduct();
    // Moved far away so the dropped product cannot itself be the loose thing that re-arms the
    // area.
    carried[0]->SetPosition({20.0f, 0.5f, 20.0f});
    arena.ctx.Step(5);
    EXPECT_EQ(started, 0);  // the area reacts to entering only

    platform::SceneObject& crate = arena.ctx.World().CreateObject("Crate");
    crate.GetTransform().SetPosition({0.4f, 1.0f, 1.0f});
    auto& body = crate.AddComponent<platform::Rigidbody>();
    body.m_UseGravity = false;
    crate.AddComponent<platform::BoxCollider>().m_Size = {0.2f, 0.2f, 0.2f};
    auto& probe = crate.AddComponent<EntryProbe>();
    arena.ctx.Step(4);
    // Nothing takes the push up here, so each re-arm finds the rival again.
    EXPECT_GE(started, 1);
    EXPECT_EQ(owner.area->CharacterToBePushed(), rival.Push());
    // Off until the frame's update, on again for the next step: the crate keeps entering.
    EXPECT_GE(probe.entries, 3);
    // The toggling has to end switched on, or the owner could detect nobody afterwards.
    EXPECT_TRUE(owner.area->BoxCollider()->Enabled());
}

// Calls the clip callbacks by hand. OnPush loses its wired listeners so the relayed hit runs no
// real push. A hit without a target is still relayed, as null, so listeners must expect that.
TEST(CharacterPushArea, RelaysTheClipsHitAndEndWithTheRememberedTarget) {
    Arena arena;
    Runner owner = arena.MakeRunner("Owner", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
    Runner rival = arena.MakeRunner("Rival", arena.Team(TeamType::Team2), {0.0f, 0.0f, 8.0f});
    arena.ctx.Step(2);
    owner.area->OnPush.RemoveAllListeners();
    owner.area->OnPushFinish.RemoveAllListeners();
    std::vector<ch::CharacterPushBehaviour*> hits;
    int ends = 0;
    owner.area->OnPush.AddListener(&hits, [&](ch::CharacterPushBehaviour* t) { hits.push_back(t); });
    owner.area->OnPushFinish.AddListener(&ends, [&] { ++ends; });
    owner.area->OnPushCallback();  // no target yet
    rival.object->GetTransform().SetPosition({0.0f, 0.0f, 1.3f});
    arena.ctx.Step(2);
    owner.area->OnPushCallback();
    owner.area->OnPushFinished();
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], nullptr);
    EXPECT_EQ(hits[1], rival.Push());
    EXPECT_EQ(ends, 1);
}

// The target is read at the clip's hit, not fixed at its start: the first rival starts the push,
// the second replaces it in the area's memory, and only the second falls.
TEST(CharacterPushArea, ASecondRivalEnteringBeforeTheHitTakesTheHit) {
    Arena arena;
    Runner owner = arena.MakeRunner("Owner", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
    Runner first = arena.MakeRunner("First", arena.Team(TeamType::Team2), {8.0f, 0.0f, 0.0f});
    Runner second = arena.MakeRunner("Second", arena.Team(TeamType::Team3), {-8.0f, 0.0f, 0.0f});
    std::vector<ch::CharacterPushBehaviour*> started;
    owner.area->OnPushStart.AddListener(&started, [&](ch::CharacterPushBehaviour* t) { started.push_back(t); });
    arena.ctx.Step(2);
    first.object->GetTransform().SetPosition({-0.45f, 0.0f, 1.3f});
    arena.ctx.Step(2);
    ASSERT_EQ(started, std::vector<ch::CharacterPushBehaviour*>{first.Push()});
    second.object->GetTransform().SetPosition({0.45f, 0.0f, 1.3f});
    arena.ctx.Step(2);  // well before the clip's hit
    ASSERT_EQ(started, (std::vector<ch::CharacterPushBehaviour*>{first.Push(), second.Push()}));
    EXPECT_EQ(owner.area->CharacterToBePushed(), second.Push());
    // Counted from after the second entry, so it runs past the hit whichever of the two entries
    // the clip is timed from.
    arena.ctx.StepSeconds(kPushHit + 0.1f);
    EXPECT_TRUE(second.push->IsFalling());
    EXPECT_FALSE(first.push->IsFalling());
}

struct HapticCase {
    bool hasVibrator;
    std::vector<int> expected;
};

TEST(CharacterPushHaptic, OnePeekPerPushWhereTheDeviceVibrates) {
    for (const HapticCase& c : {HapticCase{true, {100, 100}}, HapticCase{false, {}}}) {
        // SetBackend takes ownership and returns the installed backend. A new recorder for each
        // case keeps the pulses of the two devices apart.
        auto& haptics = static_cast<platform::RecordingHaptics&>(
            platform::Haptics::SetBackend(std::make_unique<platform::RecordingHaptics>(c.hasVibrator)));
        Arena arena;
        Runner pusher = arena.MakeRunner("Pusher", arena.Team(TeamType::Team1), {0.0f, 0.0f, 0.0f});
        Runner target = arena.MakeRunner("Target", arena.Team(TeamType::Team2), {5.0f, 0.0f, 0.0f});
        target.object->AddComponent<ch::CharacterPushHaptic>();
        arena.ctx.Step(2);
        for (int push = 0; push < 2; ++push) {
            target.push->BePushed(pusher.Push());
            // Long enough for the target to get up, so that the second push counts as a new
            // knock-down.
            arena.ctx.StepSeconds(1.3f);
        }
        EXPECT_EQ(haptics.Played(), c.expected) << "vibrator " << c.hasVibrator;
    }
    platform::Haptics::SetBackend(nullptr);
}

}  // namespace
