/*
 * Checks when coroutine sequences run, resume and are destroyed in relation to the frame loop and
 * to their owner. Runner holds the sequence bodies, which write lines such as step@2 into the call
 * list shared with the recorder components. A test starts bodies through StartSequence, steps the
 * world and takes the list. Since TakeCalls also empties it, each check covers what happened since
 * the last one. FrameGuard adds a line when a body's frame is destroyed, so cleanup can be placed
 * exactly among the other calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Sequence.h"
#include "platform/core/SequenceScheduler.h"
#include "platform/core/Time.h"
#include "platform/scene/RecordingBehaviour.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"

using namespace platform;
using test::AddRecorder;
using test::Calls;
using test::TakeCalls;
using Lines = std::vector<std::string>;

namespace {

std::string At(const char* what) { return std::string(what) + "@" + std::to_string(Time::frameCount()); }

/// Records its own destruction, so a test sees when a sequence's frame goes away.
struct FrameGuard {
    std::string name;
    // As a local in a coroutine body it is destroyed either when the body ends or when the
    // suspended frame is thrown away, so both paths leave a line.
    ~FrameGuard() { Calls().push_back(name + " destroyed"); }
};

class Runner : public Behaviour {
public:
    // Has to hold the handle of the running sequence before StopsItself passes its first wait.
    SequenceHandle self;

    // The end line falls in the same frame as the last step, since no wait separates them.
    Sequence Steps(int frames) {
        Calls().push_back(At("begin"));
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            Calls().push_back(At("step"));
        }
        Calls().push_back(At("end"));
    }
    Sequence NoWait() {
        Calls().push_back("ran");
        // Makes the function a coroutine although it has no wait.
        co_return;
    }
    Sequence Seconds(float s) {
        co_await WaitSeconds{s};
        Calls().push_back(At("resumed"));
    }
    // Has no end of its own, so its destroyed line means that something outside stopped it. The
    // name is taken by value so the coroutine frame owns its copy across waits.
    Sequence Guarded(std::string name) {
        FrameGuard guard{name};
        Calls().push_back(At("begin"));
        for (;;) {
            co_await NextFrame{};
            Calls().push_back(At("tick"));
        }
    }
    Sequence StopsItself() {
        FrameGuard guard{"frame"};
        co_await NextFrame{};
        Calls().push_back(At("stopping"));
        // The body is still executing here, so its frame cannot go yet. The line after this call
        // shows that it runs on, and the next wait is where it ends.
        StopSequence(self);
        Calls().push_back("runs to its next wait");
        co_await NextFrame{};
        Calls().push_back("never");
    }
    Sequence DeactivatesItself() {
        FrameGuard guard{"frame"};
        co_await NextFrame{};
        Object().SetActive(false);
        Calls().push_back(At("deactivated"));
        co_await NextFrame{};
        Calls().push_back("never");
    }
    Sequence Inner(int frames) {
        FrameGuard guard{"inner"};
        Calls().push_back(At("inner begin"));
        for (int i = 0; i < frames; ++i) co_await NextFrame{};
        Calls().push_back(At("inner end"));
    }
    Sequence Outer(int innerFrames) {
        FrameGuard guard{"outer"};
        Calls().push_back(At("outer begin"));
        // The outer body resumes once the inner one has finished. The inner sequence is a
        // temporary of this statement, so its frame is destroyed before the outer body's next
        // line.
        co_await Inner(innerFrames);
        Calls().push_back(At("outer after inner"));
        co_await NextFrame{};
        Calls().push_back(At("outer end"));
    }
    Sequence Until(const bool* flag, std::string label) {
        // a capture with a destructor: named local first (g++ 12)
        std::function<bool()> ready = [flag, label] { return *flag && !label.empty(); };
        co_await WaitUntil{std::move(ready)};
        Calls().push_back(At("until"));
    }
    Sequence While(const bool* flag) {
        std::function<bool()> busy = [flag] { return *flag; };
        co_await WaitWhile{std::move(busy)};
        Calls().push_back(At("while"));
    }
    Sequence EndOfFrames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await EndOfFrame{};
            Calls().push_back(At("end of frame"));
        }
    }
    Sequence PhysicsSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextPhysicsStep{};
            // Time in whole milliseconds. Adding 0.5 before the cut rounds to nearest, so
            // 0.0199999 s still reads as 20.
            Calls().push_back("step t=" + std::to_string(static_cast<int>(Time::timeAsDouble() * 1000 + 0.5)));
        }
    }
};

// The members are initialized in declaration order, and each uses the one before: the context
// makes the object, and the object makes the runner. Keep that order when adding fields.
struct Fixture {
    test::SceneTestContext ctx;
    SceneObject& object;
    Runner& runner;
    explicit Fixture(float dt = 1.0f / 60.0f)
        : ctx(dt), object(ctx.World().CreateObject("o")), runner(object.AddComponent<Runner>()) {
        // Drops lines left in the shared list by an earlier test.
        TakeCalls();
    }
};

}  // namespace

TEST(Sequence, FirstPassRunsInsideStartSequence) {
    Fixture f;
    const SequenceHandle h = f.runner.StartSequence(f.runner.Steps(2));
    // Frame 0 means that no frame has run yet: the body got as far as its first wait during the
    // call itself.
    EXPECT_EQ(TakeCalls(), Lines{"begin@0"});
    EXPECT_TRUE(SequenceScheduler::Current().IsRunning(h));
    // One frame more than the body needs, which shows that it stays quiet after its end.
    f.ctx.Step(3);
    EXPECT_EQ(TakeCalls(), (Lines{"step@1", "step@2", "end@2"}));
    EXPECT_FALSE(SequenceScheduler::Current().IsRunning(h));

    const SequenceHandle done = f.runner.StartSequence(f.runner.NoWait());
    EXPECT_EQ(TakeCalls(), Lines{"ran"});
    EXPECT_FALSE(SequenceScheduler::Current().IsRunning(done)) << "a body without waits ends in its first pass";
}

TEST(Sequence, WaitSecondsResumesInTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        float dt;
        float seconds;
        int startFrame;  // 0: before the first frame; n: inside frame n's Update
        int expectedFrame;
    };
    // In the first row 0.05 s is three frames of 1/60 s. Started inside frame 1 the same wait
    // counts from there and ends in frame 4. With 0.5 s frames clamped to 1/3 s, a wait of 1 s
    // takes three frames and not two.
    const Case cases[] = {
        {1.0f / 60.0f, 0.05f, 0, 3}, {1.0f / 60.0f, 1.0f, 0, 60}, {0.1f, 0.25f, 0, 3},
        {0.1f, 0.3f, 0, 3},  // float steps sum a hair short of 0.3
        {0.02f, 0.02f, 0, 1}, {0.5f, 1.0f, 0, 3},  // frames clamp to 1/3 s
        {1.0f / 30.0f, 0.0f, 0, 1}, {1.0f / 60.0f, 0.0f, 1, 2},  // a zero wait still lasts a frame
        {1.0f / 60.0f, 0.05f, 1, 4}, {0.25f, 0.1f, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " wait " << c.seconds << " from frame " << c.startFrame);
        Fixture f(c.dt);
        auto& starter = AddRecorder(f.object, "s");
        // Keeps the starter's own Update lines out of the list; its Awake, OnEnable and Start
        // lines still appear in the expected result.
        starter.recordUpdate = false;
        Runner& runner = f.runner;
        const float seconds = c.seconds;
        if (c.startFrame == 0)
            runner.StartSequence(runner.Seconds(seconds));
        else
            starter.onUpdate = [&runner, seconds, startFrame = c.startFrame] {
                if (Time::frameCount() == startFrame) runner.StartSequence(runner.Seconds(seconds));
            };
        // Two frames beyond the expected one, so a second resume would show up as an extra line.
        f.ctx.Step(c.expectedFrame + 2);
        EXPECT_EQ(TakeCalls(), (Lines{"s.Awake", "s.OnEnable", "s.Start", "resumed@" + std::to_string(c.expectedFrame)}));
    }
}

TEST(Sequence, StoppingItselfEndsAtTheNextWait) {
    Fixture f;
    // The first pass stops at the first wait, before the body reads self, so assigning the handle
    // after StartSequence returns is early enough.
    f.runner.self = f.runner.StartSequence(f.runner.StopsItself());
    // A copy, because stopping clears the runner's own handle and the scheduler is asked about it
    // afterwards.
    const SequenceHandle h = f.runner.self;
    f.ctx.Step(3);
    EXPECT_EQ(TakeCalls(), (Lines{"stopping@1", "runs to its next wait", "frame destroyed"}));
    EXPECT_FALSE(SequenceScheduler::Current().IsRunning(h));
    EXPECT_FALSE(f.runner.self) << "StopSequence clears the handle";
}

TEST(Sequence, StopByHandleAndStopAll) {
    Fixture f;
    SequenceHandle a = f.runner.StartSequence(f.runner.Guarded("a"));
    SequenceHandle b = f.runner.StartSequence(f.runner.Guarded("b"));
    SequenceHandle c = f.runner.StartSequence(f.runner.Guarded("c"));
    f.ctx.Step();
    TakeCalls();
    // Copied before the stop clears a, so that a handle to an ended sequence can be tried.
    SequenceHandle stale = a;
    f.runner.StopSequence(a);
    // The frame is destroyed inside the stop call, without waiting for the next step.
    EXPECT_EQ(TakeCalls(), Lines{"a destroyed"});
    f.runner.StopSequence(stale);  // already stopped: nothing happens
    SequenceHandle unknown{987654};
    f.runner.StopSequence(unknown);
    f.ctx.Step();
    // One tick each from b and c, which go on undisturbed.
    EXPECT_EQ(TakeCalls(), (Lines{"tick@2", "tick@2"}));
    f.runner.StopAllSequences();
    EXPECT_EQ(TakeCalls(), (Lines{"b destroyed", "c destroyed"}));
    EXPECT_FALSE(SequenceScheduler::Current().IsRunning(b));
    EXPECT_FALSE(SequenceScheduler::Current().IsRunning(c));
    f.ctx.Step();
    EXPECT_TRUE(TakeCalls().empty());
}

TEST(Sequence, DeactivationStopsDisablingDoesNot) {
    Fixture f;
    f.runner.StartSequence(f.runner.Guarded("g"));
    // Disabling the component leaves its sequence alone; deactivating the object further down
    // destroys it at once.
    f.runner.SetEnabled(false);
    f.ctx.Step(2);
    EXPECT_EQ(TakeCalls(), (Lines{"begin@0", "tick@1", "tick@2"})) << "a disabled owner's sequence runs on";
    f.runner.SetEnabled(true);
    f.object.SetActive(false);
    EXPECT_EQ(TakeCalls(), Lines{"g destroyed"});
    f.object.SetActive(true);
    f.ctx.Step(2);
    EXPECT_TRUE(TakeCalls().empty()) << "reactivation does not bring it back";
}

TEST(Sequence, DeactivatingAnAncestorStops) {
    Fixture f;
    SceneObject& parent = f.ctx.World().CreateObject("parent");
    // The owner's own active flag is not touched in this test. It becomes inactive through the
    // parent, and that is enough to end its sequence.
    f.object.SetParent(&parent);
    f.runner.StartSequence(f.runner.Guarded("g"));
    TakeCalls();
    parent.SetActive(false);
    EXPECT_EQ(TakeCalls(), Lines{"g destroyed"});
}

TEST(Sequence, DeactivatingItsOwnObjectNeverRunsOn) {
    Fixture f;
    f.runner.StartSequence(f.runner.DeactivatesItself());
    f.ctx.Step(3);
    // As with stopping itself, the body continues up to its next wait and is then destroyed, so
    // the line after SetActive is still recorded.
    EXPECT_EQ(TakeCalls(), (Lines{"deactivated@1", "frame destroyed"}));
    f.object.SetActive(true);
    f.ctx.Step(2);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST(Sequence, DestroyingTheOwnerMidWaitNeverResumesTheBody) {
    for (bool destroyObject : {false, true}) {
        SCOPED_TRACE(destroyObject ? "object destroyed" : "component destroyed");
        Fixture f;
        f.runner.StartSequence(f.runner.Guarded("g"));
        // Has no guard, but a resume after the owner is gone would show as an end of frame line.
        f.runner.StartSequence(f.runner.EndOfFrames(5));
        f.ctx.Step();
        TakeCalls();
        auto& killer = AddRecorder(f.ctx.World().CreateObject("killer"), "k");
        killer.recordUpdate = false;
        // Destroys the owner from another object's Update in frame 2, before that frame's sequence
        // updates and its end-of-frame phase.
        killer.onUpdate = [&] {
            if (Time::frameCount() != 2) return;
            if (destroyObject)
                f.ctx.World().Destroy(f.object);
            else
                f.ctx.World().Destroy(f.runner);
        };
        f.ctx.Step(3);
        // The frame goes with the Destroy call: neither the next tick of this frame's update
        // phase nor the end-of-frame wait resumes.
        EXPECT_EQ(TakeCalls(), (Lines{"k.Awake", "k.OnEnable", "k.Start", "g destroyed"}));
        EXPECT_EQ(SequenceScheduler::Current().Count(), 0u);
    }
}

TEST(Sequence, NestedAwaitRunsTheInnerToItsEnd) {
    Fixture f;
    f.runner.StartSequence(f.runner.Outer(2));
    EXPECT_EQ(TakeCalls(), (Lines{"outer begin@0", "inner begin@0"}));
    f.ctx.Step(4);
    // The inner body waits through frames 1 and 2. The outer one continues in frame 2 without
    // losing a frame, then spends one on its own wait and ends in frame 3.
    EXPECT_EQ(TakeCalls(), (Lines{"inner end@2", "inner destroyed", "outer after inner@2", "outer end@3",
                                  "outer destroyed"}));

    f.runner.StartSequence(f.runner.Outer(0));
    EXPECT_EQ(TakeCalls(), (Lines{"outer begin@4", "inner begin@4", "inner end@4", "inner destroyed",
                                  "outer after inner@4"}))
        << "an inner sequence without waits completes in the same pass";
    // Lets this outer body finish its last wait, so the next part begins with nothing running.
    f.ctx.Step();
    TakeCalls();

    const SequenceHandle h = f.runner.StartSequence(f.runner.Outer(5));
    f.ctx.Step();
    TakeCalls();
    // StopSequence clears the handle it is given, so it gets a changeable copy of the const one.
    SequenceHandle copy = h;
    f.runner.StopSequence(copy);
    // The inner sequence lives in the outer body's frame and was created after its guard, so it is
    // destroyed first.
    EXPECT_EQ(TakeCalls(), (Lines{"inner destroyed", "outer destroyed"})) << "stopping the outer ends both frames";
    f.ctx.Step(6);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST(Sequence, WaitUntilAndWaitWhileCheckFromTheNextUpdatePhase) {
    Fixture f;
    bool ready = true;
    bool busy = false;
    f.runner.StartSequence(f.runner.Until(&ready, "label"));
    f.runner.StartSequence(f.runner.While(&busy));
    EXPECT_TRUE(TakeCalls().empty()) << "already satisfied, yet not resumed in the first pass";
    f.ctx.Step();
    EXPECT_EQ(TakeCalls(), (Lines{"until@1", "while@1"}));

    ready = false;
    busy = true;
    f.runner.StartSequence(f.runner.Until(&ready, "label"));
    f.runner.StartSequence(f.runner.While(&busy));
    auto& flipper = AddRecorder(f.ctx.World().CreateObject("flipper"), "f");
    flipper.recordUpdate = false;
    // One frame has run, so the six below are frames 2 to 7. Both conditions hold the sequences
    // back for a while before they change.
    flipper.onUpdate = [&] {
        if (Time::frameCount() == 4) ready = true;
        if (Time::frameCount() == 6) busy = false;
    };
    f.ctx.Step(6);
    EXPECT_EQ(TakeCalls(), (Lines{"f.Awake", "f.OnEnable", "f.Start", "until@4", "while@6"}))
        << "a condition changed in Update is seen in the same frame";
}

TEST(Sequence, EndOfFrameResumesAfterLateUpdate) {
    Fixture f;
    auto& r = AddRecorder(f.object, "r");
    r.recordLateUpdate = true;
    r.onUpdate = [&] {
        // Started during Update of frame 2, so that same frame's end still resumes it; its second
        // wait ends with frame 3. Frame 4 shows no further line.
        if (Time::frameCount() == 2) f.runner.StartSequence(f.runner.EndOfFrames(2));
    };
    f.ctx.Step(4);
    EXPECT_EQ(TakeCalls(), (Lines{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.Update",
                                  "r.LateUpdate", "end of frame@2", "r.Update", "r.LateUpdate", "end of frame@3",
                                  "r.Update", "r.LateUpdate"}));
}

TEST(Sequence, NextPhysicsStepResumesAfterEachStep) {
    Fixture f(0.05f);  // steps at 0.02 and 0.04 in frame 1, 0.06, 0.08 and 0.10 in frame 2
    auto& r = AddRecorder(f.object, "r");
    r.recordFixedUpdate = true;
    f.runner.StartSequence(f.runner.PhysicsSteps(4));
    f.ctx.Step(2);
    // Frame 1 covers 0.05 s and fits two steps; the leftover 0.01 s lets frame 2 reach 0.10 s with
    // three. The body waits for four steps, so the fifth FixedUpdate has no line after it.
    EXPECT_EQ(TakeCalls(), (Lines{"r.Awake", "r.OnEnable", "r.Start", "r.FixedUpdate", "step t=20", "r.FixedUpdate",
                                  "step t=40", "r.Update", "r.FixedUpdate", "step t=60", "r.FixedUpdate", "step t=80",
                                  "r.FixedUpdate", "r.Update"}));
}

TEST(Sequence, SequencesResumeInStartOrder) {
    Fixture f;
    Runner& second = f.object.AddComponent<Runner>();
    second.StartSequence(second.Guarded("x"));
    f.runner.StartSequence(f.runner.Guarded("y"));
    TakeCalls();
    f.ctx.Step();
    EXPECT_EQ(TakeCalls(), (Lines{"tick@1", "tick@1"}));
    second.StopAllSequences();
    EXPECT_EQ(TakeCalls(), Lines{"x destroyed"}) << "stop all touches only the owner's sequences";
}

TEST(Sequence, AnInactiveOrDestroyedOwnerCannotStartOne) {
    Fixture f;
    f.object.SetActive(false);
    // Calling Steps just creates the sequence; its body would first run inside StartSequence. A
    // refused start therefore leaves no begin line and returns an empty handle.
    const SequenceHandle h = f.runner.StartSequence(f.runner.Steps(1));
    EXPECT_FALSE(h);
    EXPECT_TRUE(TakeCalls().empty());
    EXPECT_TRUE(f.ctx.Log().Contains("inactive object"));
    f.object.SetActive(true);
    // The object is active again here, so this refusal comes from the destroyed component and has
    // its own message.
    f.ctx.World().Destroy(f.runner);
    EXPECT_FALSE(f.runner.StartSequence(f.runner.Steps(1)));
    EXPECT_TRUE(f.ctx.Log().Contains("destroyed"));
    EXPECT_TRUE(TakeCalls().empty());
}

// While the parent is being deactivated, the child's OnDisable runs in the middle of it. A
// sequence accepted then would be left running on an inactive object, so the parent has to count
// as inactive already.
TEST(Sequence, AChildsOnDisableCannotRestartAParentsSequenceDuringDeactivation) {
    test::SceneTestContext ctx;
    SceneObject& parent = ctx.World().CreateObject("parent");
    SceneObject& child = ctx.World().CreateObject("child", &parent);
    auto& runner = parent.AddComponent<Runner>();
    auto& c = AddRecorder(child, "c");
    c.recordUpdate = false;
    // Gets the recorder's startup lines out of the way, so the final list holds just the
    // deactivation.
    ctx.Step();
    TakeCalls();
    c.onDisable = [&] {
        runner.self = runner.StartSequence(runner.Guarded("late"));
        Calls().push_back(ctx.Engine().Sequences().IsRunning(runner.self) ? "started" : "refused");
    };
    parent.SetActive(false);
    // Further frames, in which a sequence that had been let in would tick and leave lines.
    ctx.Step(3);
    EXPECT_EQ(TakeCalls(), (Lines{"c.OnDisable", "refused"}));
    EXPECT_TRUE(ctx.Log().Contains("on an inactive object"));
}

TEST(Sequence, AComponentAsksWhetherItsOwnSequenceRuns) {
    Fixture f;
    const SequenceHandle steps = f.runner.StartSequence(f.runner.Steps(2));
    SequenceHandle stopped = f.runner.StartSequence(f.runner.Guarded("g"));
    // StopSequence empties the handle passed to it, so this copy is what can still ask about the
    // stopped sequence.
    const SequenceHandle kept = stopped;
    EXPECT_TRUE(f.runner.IsSequenceRunning(steps));
    EXPECT_TRUE(f.runner.IsSequenceRunning(kept));
    EXPECT_FALSE(f.runner.IsSequenceRunning(SequenceHandle{})) << "an empty handle names no sequence";

    f.runner.StopSequence(stopped);
    EXPECT_FALSE(f.runner.IsSequenceRunning(kept)) << "a stopped sequence no longer runs";
    EXPECT_TRUE(f.runner.IsSequenceRunning(steps));
    // Steps(2) ends in frame 2, so it is over after three frames.
    f.ctx.Step(3);
    EXPECT_FALSE(f.runner.IsSequenceRunning(steps)) << "a finished sequence no longer runs";
}
