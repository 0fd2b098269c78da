/*
 * Steps animators through frames of fixed length and checks which state they are in, which clip
 * events arrive and in which frame. A test fills a controller, has the rig resolve it and attach
 * it to an object, sets parameters on the animator and then steps. Events find the recorder's
 * methods by registered name, and the recorder notes the frame number, so an expected list fixes
 * both order and timing. The first step of a new context is frame 1. Fields of the controller are
 * set before the rig is made, since that is when it is resolved.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "JsonFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "support/SceneTestContext.h"

using platform::AnimationEvent;
using platform::Animator;
using platform::AnimatorConditionMode;
using platform::AnimatorController;
using platform::AnimatorParameterType;

namespace {

/// Writes down every animation event it receives, with the frame it arrived in.
class EventRecorder : public platform::Component {
public:
    // Frame number and text of each call in order of arrival. Two events in one frame stay two
    // entries, so repeats show up in a comparison.
    std::vector<std::pair<int, std::string>> calls;
    void Hit() { calls.emplace_back(platform::Time::frameCount(), "Hit"); }
    void End() { calls.emplace_back(platform::Time::frameCount(), "End"); }
    void Enter() { calls.emplace_back(platform::Time::frameCount(), "Enter"); }
    void Amount(float v) { calls.emplace_back(platform::Time::frameCount(), "Amount " + std::to_string(static_cast<int>(v))); }
    // Writes its entry before turning the animator off, so the call that ends the events is itself
    // on record. It needs an Animator on the same object.
    void SwitchOff() {
        calls.emplace_back(platform::Time::frameCount(), "SwitchOff");
        GetComponent<Animator>()->SetEnabled(false);
    }
};

// The registry is global and outlives a single test, so the Once key lets the first rig register
// the type and later rigs skip it. An event's function must match one of these strings; a new
// recorder method needs its own line here.
void RegisterRecorder() {
    auto& r = platform::TypeRegistry::Global();
    if (r.Once("test-animator-recorder"))
        r.Component<EventRecorder>("TestEventRecorder")
            .Method("Hit", &EventRecorder::Hit)
            .Method("End", &EventRecorder::End)
            .Method("Enter", &EventRecorder::Enter)
            .Method("Amount", &EventRecorder::Amount)
            .Method("SwitchOff", &EventRecorder::SwitchOff);
}

platform::AnimatorParameter Param(std::string name, AnimatorParameterType type) {
    platform::AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}
// Length is in seconds of clip time, and so are the event times. Speed, speed parameter and cycle
// offset keep their defaults; tests that need them set them on the stored state before making the
// rig.
platform::AnimatorState State(std::string name, float length, bool loop, std::vector<AnimationEvent> events = {}) {
    platform::AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.events = std::move(events);
    return s;
}
AnimationEvent Event(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return e;
}
// With no conditions and exitTime true, the transition waits for the clip: a 0.5-s state at normal
// speed is left after two frames of 0.25 s.
platform::AnimatorTransition Transition(std::string from, std::string to, std::vector<platform::AnimatorCondition> conditions,
                                        bool exitTime = false) {
    platform::AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.conditions = std::move(conditions);
    t.hasExitTime = exitTime;
    return t;
}
// The defaults suit bools and triggers, which need no threshold; float and int conditions pass a
// mode and a number to compare with.
platform::AnimatorCondition If(std::string p, AnimatorConditionMode mode = AnimatorConditionMode::If, float threshold = 0) {
    platform::AnimatorCondition c;
    c.parameter = std::move(p);
    c.mode = mode;
    c.threshold = threshold;
    return c;
}

struct Rig {
    platform::SceneObject* object;
    Animator* animator;
    EventRecorder* recorder;
};

// Resolve reports faults as text, and an empty string means there were none. The expectation does
// not stop the test, so a faulty controller is still attached and later checks may fail as well.
// The animator is handed the controller's address, so callers keep the controller in a local while
// they step.
Rig MakeRig(test::SceneTestContext& ctx, AnimatorController& controller) {
    RegisterRecorder();
    const std::string error = controller.Resolve();
    EXPECT_EQ(error, "");
    auto& o = ctx.World().CreateObject("Model");
    auto& recorder = o.AddComponent<EventRecorder>();
    auto& animator = o.AddComponent<Animator>();
    animator.SetController(&controller);
    return {&o, &animator, &recorder};
}

}  // namespace

TEST(Animator, TriggerTakesItsTransitionOnceAndIsConsumed) {
    test::SceneTestContext ctx(0.25f);
    AnimatorController c;
    c.m_Parameters = {Param("Push", AnimatorParameterType::Trigger)};
    c.m_States = {State("Idle", 1, true), State("Push", 0.5f, false, {Event(0, "Enter")})};
    c.m_Transitions = {Transition("Idle", "Push", {If("Push")}), Transition("Push", "Idle", {}, true)};
    Rig rig = MakeRig(ctx, c);

    rig.animator->SetTrigger("Push");
    EXPECT_TRUE(rig.animator->GetTrigger("Push"));
    ctx.Step(1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Push"));
    EXPECT_FALSE(rig.animator->GetTrigger("Push"));
    // Eight frames are 2 s, long enough for Push to be entered again if the trigger were still
    // set. The single "Enter" from frame 1 shows that it was used up.
    ctx.Step(8);  // 0.5 s of push, then back to idle for good
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(rig.recorder->calls, (std::vector<std::pair<int, std::string>>{{1, "Enter"}}));

    // A trigger reset before the frame never fires.
    rig.animator->SetTrigger("Push");
    rig.animator->ResetTrigger("Push");
    ctx.Step(2);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_EQ(rig.recorder->calls.size(), 1u);
}

// Each row plays one state and compares the whole list of calls, so an extra event fails as surely
// as a missing one. The end of a frame's range is included: at speed 10 a frame covers 2.5 s, so
// the first one meets 0.5, 1.5 and 2.5, and the second only 3.5 and 4.5. Time 0 belongs to frame
// 1, and at a loop's seam the event at the clip's end comes before the one at the next pass's
// start.
TEST(Animator, ClipEventsFireOncePerPassInTheirFrame) {
    struct Case {
        const char* what;
        bool loop;
        float speed;
        std::vector<AnimationEvent> events;
        int frames;
        std::vector<std::pair<int, std::string>> expected;
    };
    // Frames of 0.25 s over a clip of 1 s: frame n covers clip time ((n-1)/4, n/4] times the speed.
    const std::vector<Case> cases = {
        {"looping, mid-clip event", true, 1, {Event(0.5f, "Hit")}, 10, {{2, "Hit"}, {6, "Hit"}, {10, "Hit"}}},
        {"looping, events at both ends", true, 1, {Event(0, "Hit"), Event(1, "End")}, 8,
         {{1, "Hit"}, {4, "End"}, {4, "Hit"}, {8, "End"}, {8, "Hit"}}},
        {"a frame jumping over several passes fires each", true, 10, {Event(0.5f, "Hit")}, 2,
         {{1, "Hit"}, {1, "Hit"}, {1, "Hit"}, {2, "Hit"}, {2, "Hit"}}},
        {"time order within a frame", true, 4, {Event(0.75f, "End"), Event(0.25f, "Hit")}, 1,
         {{1, "Hit"}, {1, "End"}}},
        {"a held clip fires its last event once", false, 1, {Event(1, "End")}, 12, {{4, "End"}}},
        {"speed 3 crosses the event on different frames", true, 3, {Event(0.5f, "Hit")}, 4, {{1, "Hit"}, {2, "Hit"}, {4, "Hit"}}},
    };
    for (const Case& k : cases) {
        test::SceneTestContext ctx(0.25f);
        AnimatorController c;
        c.m_States = {State("Loop", 1, k.loop, k.events)};
        // Speed scales clip time, not frame length: at speed 3 the frames end at 0.75, 1.5, 2.25
        // and 3, so frame 3 meets no event.
        c.m_States[0].speed = k.speed;
        Rig rig = MakeRig(ctx, c);
        ctx.Step(k.frames);
        EXPECT_EQ(rig.recorder->calls, k.expected) << k.what;
    }
}

TEST(Animator, DisabledAnimatorNeitherAdvancesNorFires) {
    test::SceneTestContext ctx(0.25f);
    AnimatorController c;
    c.m_Parameters = {Param("Go", AnimatorParameterType::Bool)};
    c.m_States = {State("Idle", 1, true, {Event(0.5f, "Hit")}), State("Run", 1, true)};
    c.m_Transitions = {Transition("Idle", "Run", {If("Go")})};
    Rig rig = MakeRig(ctx, c);
    rig.animator->SetEnabled(false);
    rig.animator->SetBool("Go", true);  // parameters may be set while off
    ctx.Step(6);
    EXPECT_TRUE(rig.recorder->calls.empty());
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Idle"));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);

    // An inactive object counts as switched off too.
    rig.animator->SetEnabled(true);
    // No frame runs between enabling the animator and hiding its object, so it has had no chance
    // to advance yet.
    rig.object->SetActive(false);
    ctx.Step(3);
    EXPECT_TRUE(rig.recorder->calls.empty());

    rig.object->SetActive(true);
    // Go is cleared before the first live frame, so the condition for leaving Idle does not hold
    // and its event can be reached.
    rig.animator->SetBool("Go", false);
    ctx.Step(2);
    // Six frames disabled and three inactive come first, then two live ones reach 0.5 s in frame
    // 11. Had the clock run on meanwhile, it would stand at 2.25 s and the event would come in
    // frame 10.
    EXPECT_EQ(rig.recorder->calls, (std::vector<std::pair<int, std::string>>{{11, "Hit"}}));
}

TEST(Animator, HandlerThatSwitchesTheAnimatorOffEndsTheFramesEvents) {
    test::SceneTestContext ctx(1.0f / 3.0f);
    AnimatorController c;
    // Both events lie inside the first frame of 1/3 s, so the second is already due when the first
    // one's handler turns the animator off. It must be dropped, and the two later frames must add
    // nothing.
    c.m_States = {State("Idle", 1, true, {Event(0.1f, "SwitchOff"), Event(0.2f, "Hit")})};
    Rig rig = MakeRig(ctx, c);
    ctx.Step(3);
    EXPECT_EQ(rig.recorder->calls, (std::vector<std::pair<int, std::string>>{{1, "SwitchOff"}}));
}

// The target states have no transitions of their own, so the state after one step is the choice
// made from Idle. In the last row both Run and Pose2 have their conditions met, and Run wins
// because it is listed first.
TEST(Animator, ConditionsChooseTheTransition) {
    struct Case {
        const char* what;
        float speed;
        int pose;
        bool angry;
        const char* expected;
    };
    const Case cases[] = {
        {"float greater", 2.0f, 0, false, "Run"},   {"float not greater", 0.1f, 0, false, "Idle"},
        {"int equals", 0.0f, 2, false, "Pose2"},    {"bool true", 0.0f, 0, true, "Angry"},
        {"first in file order wins", 2.0f, 2, true, "Run"},
    };
    for (const Case& k : cases) {
        test::SceneTestContext ctx(0.1f);
        AnimatorController c;
        c.m_Parameters = {Param("Speed", AnimatorParameterType::Float), Param("Pose", AnimatorParameterType::Int),
                          Param("Angry", AnimatorParameterType::Bool)};
        c.m_States = {State("Idle", 1, true), State("Run", 1, true), State("Pose2", 1, true), State("Angry", 1, true)};
        c.m_Transitions = {Transition("Idle", "Run", {If("Speed", AnimatorConditionMode::Greater, 0.5f)}),
                           Transition("Idle", "Pose2", {If("Pose", AnimatorConditionMode::Equals, 2)}),
                           Transition("Idle", "Angry", {If("Angry"), If("Speed", AnimatorConditionMode::Less, 0.5f)})};
        Rig rig = MakeRig(ctx, c);
        rig.animator->SetFloat("Speed", k.speed);
        // Set by hash while the condition names the parameter by string; both must lead to the
        // same parameter.
        rig.animator->SetInteger(Animator::StringToHash("Pose"), k.pose);
        rig.animator->SetBool("Angry", k.angry);
        ctx.Step(1);
        EXPECT_EQ(rig.animator->GetCurrentAnimatorStateInfo().Name(), k.expected) << k.what;
    }
}

TEST(Animator, MisuseIsLoggedOncePerParameter) {
    test::SceneTestContext ctx(0.1f);
    AnimatorController c;
    c.m_Parameters = {Param("Speed", AnimatorParameterType::Float)};
    c.m_States = {State("Idle", 1, true, {Event(0.05f, "Nobody")})};
    Rig rig = MakeRig(ctx, c);
    for (int i = 0; i < 3; ++i) {
        rig.animator->SetFloat("Sped", 1.0f);
        rig.animator->SetBool("Speed", true);
    }
    // 25 frames of 0.1 s pass the event at 0.05 s three times, in three loops, yet its missing
    // receiver is logged once.
    ctx.Step(25);
    EXPECT_EQ(ctx.Log().Count("parameter \"Sped\" does not exist"), 1);
    EXPECT_EQ(ctx.Log().Count("parameter \"Speed\" is a float, not a bool"), 1);
    EXPECT_EQ(ctx.Log().Count("AnimationEvent \"Nobody\" of state \"Idle\" on \"Model\" has no receiver"), 1);
    // Neither wrong call may touch the value: Speed stays at 0.
    EXPECT_FLOAT_EQ(rig.animator->GetFloat("Speed"), 0.0f);
}

TEST(Animator, ControllerFaultsAreNamed) {
    struct Case {
        const char* what;
        std::function<void(AnimatorController&)> spoil;
        const char* message;
    };
    const Case cases[] = {
        {"unknown target", [](AnimatorController& c) { c.m_Transitions[0].to = "Nowhere"; }, "no state \"Nowhere\""},
        {"unknown parameter", [](AnimatorController& c) { c.m_Transitions[0].conditions[0].parameter = "Jump"; },
         "no parameter \"Jump\""},
        {"event outside the clip", [](AnimatorController& c) { c.m_States[0].events = {Event(2, "Hit")}; }, "outside the clip"},
        {"mode unfit for the type",
         [](AnimatorController& c) { c.m_Transitions[0].conditions[0].mode = AnimatorConditionMode::Greater; }, "does not fit"},
    };
    for (const Case& k : cases) {
        AnimatorController c;
        c.m_Parameters = {Param("Go", AnimatorParameterType::Bool)};
        c.m_States = {State("Idle", 1, true), State("Run", 1, true)};
        c.m_Transitions = {Transition("Idle", "Run", {If("Go")})};
        // The controller is sound up to here and each row spoils one thing, so the message found
        // belongs to that fault. The event row puts an event at 2 s into a clip of 1 s.
        k.spoil(c);
        EXPECT_NE(c.Resolve().find(k.message), std::string::npos) << k.what << ": " << c.Resolve();
    }
}

TEST(Animator, CycleOffsetSetBeforeTheFirstFrameApplies) {
    test::SceneTestContext ctx(0.25f);
    AnimatorController c;
    c.m_Parameters = {Param("StartTime", AnimatorParameterType::Float)};
    c.m_States = {State("Idle", 2, true, {Event(1.5f, "Hit")})};
    c.m_States[0].cycleOffsetParameter = "StartTime";
    Rig rig = MakeRig(ctx, c);
    // The offset is a fraction of the clip, not seconds: 0.5 * 2 s starts the clock at 1 s, and
    // two frames bring it to the event at 1.5 s. It is set before the first step, when the state
    // begins to play.
    rig.animator->SetFloat("StartTime", 0.5f);  // one second into the two-second clip
    ctx.Step(2);
    EXPECT_EQ(rig.recorder->calls, (std::vector<std::pair<int, std::string>>{{2, "Hit"}}));
    EXPECT_FLOAT_EQ(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
}

// An animator whose state can only move its clock (no events, no fade, no transition whose
// conditions hold) is advanced by its clock alone; anything that could change that wakes it.
TEST(Animator, AnIdleAnimatorKeepsTimeAndWakesForAParameterOrASpeed) {
    test::SceneTestContext ctx(0.25f);
    AnimatorController c;
    c.m_Parameters = {Param("Show", AnimatorParameterType::Trigger), Param("Rate", AnimatorParameterType::Float)};
    c.m_Parameters[1].defaultFloat = 1.0f;
    c.m_States = {State("Hidden", 1, true), State("Show", 0.5f, false, {Event(0.25f, "Hit")})};
    // Clock speed is the product of this parameter and the animator's own speed. The default of 1
    // lets the clip run at its normal pace until a test sets Rate.
    c.m_States[0].speedParameter = "Rate";
    c.m_Transitions = {Transition("Hidden", "Show", {If("Show")}), Transition("Show", "Hidden", {}, true)};
    Rig rig = MakeRig(ctx, c);

    ctx.Step(10);  // 2.5 s in a loop of 1 s
    // Normalized time counts whole passes and does not wrap, so the sums below simply add up.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 2.5f, 1e-5f);
    rig.animator->SetFloat("Rate", 2.0f);  // a parameter the state reads
    ctx.Step(2);
    // Two frames at rate 2 add 2 * 0.25 * 2 = 1.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 3.5f, 1e-5f);
    for (int i = 0; i < 2; ++i) {  // the same value again every frame, as game code does
        rig.animator->SetFloat("Rate", 2.0f);
        ctx.Step(1);
    }
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 4.5f, 1e-5f);
    rig.animator->SetSpeed(0.5f);
    ctx.Step(4);
    // Four frames at rate 2 and speed 0.5 add 4 * 0.25 * 2 * 0.5 = 1.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 5.5f, 1e-5f);
    rig.animator->SetFloat("Rate", 2.0f);
    rig.animator->SetFloat("Rate", 4.0f);  // a new value after the same one still counts
    ctx.Step(1);
    // One frame at rate 4 and speed 0.5 adds 0.5; a change missed after the repeated value would
    // add only 0.25.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 6.0f, 1e-5f);

    rig.animator->SetTrigger("Show");
    ctx.Step(1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Show"));
    ctx.Step(4);  // at half speed the 0.5-s clip plays for 1 s, its event on the way
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Hidden"));
    EXPECT_EQ(rig.recorder->calls.size(), 1u);

    // Switched off while idle, it comes back rewound, with the default rate parameter and
    // the speed it was given.
    ctx.Step(6);
    rig.animator->SetEnabled(false);
    ctx.Step(2);
    rig.animator->SetEnabled(true);
    ctx.Step(1);
    EXPECT_TRUE(rig.animator->GetCurrentAnimatorStateInfo().IsName("Hidden"));
    // One frame of 0.25 s at the default rate 1 and the kept speed 0.5 gives 0.125. Had Rate
    // stayed at 4, it would be 0.5.
    EXPECT_NEAR(rig.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.125f, 1e-5f);
}
