/*
 * Pins down the order in which the world calls component hooks through creation, activation,
 * reparenting, destruction and pausing. Most cases are rows of a table: a row's function drives a
 * fresh scene, recorders append each hook call to a shared log, and the log is compared with the
 * expected list. Rows also push marker lines such as "-- frame" to show which calls came before a
 * step. TakeCalls empties the log, so rows use it to drop setup calls. The two tests at the end
 * check physics step counts and the lifetime of destroyed components directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/scene/World.h"
#include "platform/scene/RecordingBehaviour.h"
#include "support/SceneTestContext.h"

using namespace platform;
using test::AddRecorder;
using test::RecordingBehaviour;
using test::TakeCalls;
using Calls = std::vector<std::string>;

namespace {

// One table row. The expected list covers only what is logged after the last TakeCalls inside run,
// or everything if run makes no such call.
struct Scenario {
    const char* name;
    // Builds and drives a scene; returns the calls it recorded (each phase may check its own).
    std::function<void(test::SceneTestContext&)> run;
    Calls expected;
};

// GoogleTest finds this by argument lookup and prints the name when a row fails; without it the
// struct would be shown as raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class LifecycleOrder : public ::testing::TestWithParam<Scenario> {};

TEST_P(LifecycleOrder, CallsHappenInOrder) {
    test::SceneTestContext ctx;
    // The log is shared by all tests, so anything left by an earlier one has to go first.
    TakeCalls();
    GetParam().run(ctx);
    // The context is still alive here, so hooks fired by tearing down its world cannot enter the
    // comparison.
    EXPECT_EQ(TakeCalls(), GetParam().expected);
}

// dt is 1/60 s and the physics step 0.02 s: frame 1 has no step, frames 2..5 one each.
const Scenario kScenarios[] = {
    {"CreatedOnActiveObject: Awake and OnEnable at once, Start before the first Update",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         AddRecorder(o, "a");
         // Each recorder finishes Awake and OnEnable inside its own AddRecorder call, which is why
         // the pairs do not interleave, whereas all Starts come before the first Update.
         AddRecorder(o, "b");
         test::Calls().push_back("-- frame 1");
         ctx.Step();
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "-- frame 1", "a.Start", "b.Start", "a.Update", "b.Update"}},

    {"CreatedOnInactiveObject: nothing until the first activation",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         o.SetActive(false);
         AddRecorder(o, "a");
         ctx.Step(2);
         test::Calls().push_back("-- activate");
         o.SetActive(true);
         test::Calls().push_back("-- frame");
         ctx.Step();
     },
     {"-- activate", "a.Awake", "a.OnEnable", "-- frame", "a.Start", "a.Update"}},

    {"ActivatingParent: wakes the subtree top down, leaves an inactive child dark",
     [](test::SceneTestContext& ctx) {
         SceneObject& parent = ctx.World().CreateObject("parent");
         parent.SetActive(false);
         SceneObject& child = ctx.World().CreateObject("child", &parent);
         SceneObject& dark = ctx.World().CreateObject("dark", &child);
         dark.SetActive(false);
         // Recorders are added in the order d, c, p, the reverse of the hierarchy. Waking and
         // Start run p then c, but Update runs c then p. Nothing comes from d, because its own
         // object is still switched off although its parent is now active.
         AddRecorder(dark, "d");
         AddRecorder(child, "c");
         AddRecorder(parent, "p");
         parent.SetActive(true);
         test::Calls().push_back("-- frame");
         ctx.Step();
     },
     // Update order is creation order, not hierarchy order.
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "-- frame", "p.Start", "c.Start", "c.Update", "p.Update"}},

    {"DeactivatingParent: OnDisable below, no second Awake or Start on return",
     [](test::SceneTestContext& ctx) {
         SceneObject& parent = ctx.World().CreateObject("parent");
         SceneObject& child = ctx.World().CreateObject("child", &parent);
         AddRecorder(parent, "p");
         AddRecorder(child, "c");
         ctx.Step();
         TakeCalls();
         parent.SetActive(false);
         // This frame logs nothing: between OnDisable and the marker there is no Update.
         ctx.Step();
         test::Calls().push_back("-- reactivate");
         parent.SetActive(true);
         ctx.Step();
     },
     {"p.OnDisable", "c.OnDisable", "-- reactivate", "p.OnEnable", "c.OnEnable", "p.Update", "c.Update"}},

    {"ReparentingUnderInactiveParent: disables, and back under the root enables",
     [](test::SceneTestContext& ctx) {
         SceneObject& dark = ctx.World().CreateObject("dark");
         dark.SetActive(false);
         SceneObject& o = ctx.World().CreateObject("o");
         AddRecorder(o, "a");
         ctx.Step();
         TakeCalls();
         // Moving under an inactive parent turns the object off at once, though its own active
         // flag is untouched; that is why moving it back to the root is enough to enable it.
         o.SetParent(&dark);
         ctx.Step();
         o.SetParent(nullptr);
         ctx.Step();
     },
     {"a.OnDisable", "a.OnEnable", "a.Update"}},

    {"StartingLate: a component started after newer ones takes its creation-order place in every per-frame hook",
     [](test::SceneTestContext& ctx) {
         const auto record = [](SceneObject& o, const char* name) {
             RecordingBehaviour& r = AddRecorder(o, name);
             // Physics and late hooks are logged only on request, which keeps the other rows'
             // lists short.
             r.recordFixedUpdate = r.recordLateUpdate = true;
         };
         SceneObject& first = ctx.World().CreateObject("first");
         first.SetActive(false);
         // Components are created as a, b, c, d across three objects, with b and d on the same
         // one. Waking middle before first makes Start run c then a, yet the per-frame hooks must
         // still run a, b, c, d. Appending late starters to the end of the update list would break
         // this.
         record(first, "a");
         SceneObject& lit = ctx.World().CreateObject("lit");
         record(lit, "b");
         SceneObject& middle = ctx.World().CreateObject("middle");
         middle.SetActive(false);
         record(middle, "c");
         record(lit, "d");
         ctx.Step();  // frame 1 has no physics step
         TakeCalls();
         middle.SetActive(true);
         first.SetActive(true);
         test::Calls().push_back("-- frame");
         ctx.Step();
     },
     {"c.Awake", "c.OnEnable", "a.Awake", "a.OnEnable", "-- frame", "c.Start", "a.Start", "a.FixedUpdate", "b.FixedUpdate",
      "c.FixedUpdate", "d.FixedUpdate", "a.Update", "b.Update", "c.Update", "d.Update", "a.LateUpdate", "b.LateUpdate",
      "c.LateUpdate", "d.LateUpdate"}},

    {"DisabledInBatch: Awake only; Start waits for the first enable",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         // The batch holds back waking until EndBatch, so the component is already disabled by
         // then and OnEnable is skipped. Without the batch it would be enabled on being added, as
         // the next row shows.
         ctx.World().BeginBatch();
         AddRecorder(o, "a").SetEnabled(false);
         ctx.World().EndBatch();
         ctx.Step(3);
         test::Calls().push_back("-- enable");
         o.GetComponent<RecordingBehaviour>()->SetEnabled(true);
         ctx.Step();
     },
     {"a.Awake", "-- enable", "a.OnEnable", "a.Start", "a.Update"}},

    {"DisabledBeforeFirstFrame: no Start until enabled again",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         auto& a = AddRecorder(o, "a");
         // Disabling cancels the pending Start but does not lose it: two frames pass in silence,
         // and the Start comes after the second OnEnable.
         a.SetEnabled(false);
         ctx.Step(2);
         a.SetEnabled(true);
         ctx.Step();
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}},

    {"InactiveBeforeFirstFrame: Start comes after reactivation",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         AddRecorder(o, "a");
         o.SetActive(false);
         ctx.Step();
         o.SetActive(true);
         ctx.Step();
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update"}},

    {"DestroyDuringUpdate: the victim skips its Update, goes at the end of the frame",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         auto& a = AddRecorder(o, "a");
         SceneObject& victim = ctx.World().CreateObject("victim");
         AddRecorder(victim, "b");
         // The late hook in the log shows that the victim's OnDisable and OnDestroy wait until
         // after LateUpdate, not just until the updates are over.
         AddRecorder(o, "c").recordLateUpdate = true;
         ctx.Step();
         TakeCalls();
         a.onUpdate = [&] {
             // Lookups must miss the victim right away, while its hooks and deletion wait for the
             // end of the frame.
             ctx.World().Destroy(victim);
             test::Calls().push_back(ctx.World().FindByName("victim") ? "victim still found" : "victim gone");
         };
         ctx.Step();
     },
     {"a.Update", "victim gone", "c.Update", "c.LateUpdate", "b.OnDisable", "b.OnDestroy"}},

    {"DestroySelfDuringUpdate: no LateUpdate, then OnDisable and OnDestroy",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         auto& a = AddRecorder(o, "a");
         a.recordLateUpdate = true;
         ctx.Step();
         TakeCalls();
         // Destroys just the component, from inside its own Update. It stays in memory until the
         // frame ends, so the callback returns into a live object. The second step shows that
         // nothing more is called.
         a.onUpdate = [&] { ctx.World().Destroy(a); };
         ctx.Step(2);
     },
     {"a.Update", "a.OnDisable", "a.OnDestroy"}},

    {"DestroyBeforeFirstFrame: never starts",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         AddRecorder(o, "a");
         // It was enabled when added, so it still gets the matching OnDisable and OnDestroy; only
         // Start is dropped.
         ctx.World().Destroy(o);
         ctx.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}},

    {"DestroyNeverActivated: no hooks at all",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         o.SetActive(false);
         AddRecorder(o, "a");
         // OnDestroy pairs with Awake: a component that never woke is removed without a call.
         ctx.World().Destroy(o);
         ctx.Step(2);
     },
     {}},

    {"AddedDuringUpdate: awake at once, starts and updates from the next frame",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         auto& a = AddRecorder(o, "a");
         a.onUpdate = [&] {
             // Limited to the first frame, or each later Update would add another recorder.
             if (Time::frameCount() == 1) AddRecorder(o, "b");
         };
         ctx.Step();
         test::Calls().push_back("-- frame 2");
         ctx.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "-- frame 2", "b.Start", "a.Update",
      "b.Update"}},

    {"AddedDuringStart: starts in the same frame's update phase, before its first Update",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         ctx.World().BeginBatch();
         auto& a = AddRecorder(o, "a");
         // b joins while Starts are being run and is started before any Update, so both update in
         // frame 1. Compare the row above, where a component added during Update waits for the
         // next frame.
         a.onStart = [&] { AddRecorder(o, "b"); };
         ctx.World().EndBatch();
         ctx.Step(2);
     },
     {"a.Awake", "a.OnEnable", "a.Start", "b.Awake", "b.OnEnable", "b.Start", "a.Update", "b.Update", "a.Update",
      "b.Update"}},

    {"StartPrecedesFixedUpdate: a newcomer starts before the frame's physics step",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         auto& a = AddRecorder(o, "a");
         a.recordFixedUpdate = true;
         ctx.Step();  // no physics step in the first frame
         // Added between frames, so b.Start has to come before a.FixedUpdate too, not just before
         // its own.
         auto& b = AddRecorder(o, "b");
         b.recordFixedUpdate = true;
         ctx.Step();
     },
     {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "b.Start", "a.FixedUpdate",
      "b.FixedUpdate", "a.Update", "b.Update"}},

    {"DisabledBehaviour: no per-frame hooks, other components still run",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         auto& a = AddRecorder(o, "a");
         AddRecorder(o, "b");
         ctx.Step();
         TakeCalls();
         a.SetEnabled(false);
         a.SetEnabled(false);  // no second OnDisable
         ctx.Step();
     },
     {"a.OnDisable", "b.Update"}},

    {"ReparentedUnderDestroyedParent: goes with it at the end of the frame",
     [](test::SceneTestContext& ctx) {
         SceneObject& dying = ctx.World().CreateObject("dying");
         SceneObject& o = ctx.World().CreateObject("o");
         AddRecorder(o, "a");
         ctx.Step();
         TakeCalls();
         ctx.World().Destroy(dying);
         // Joining a dying parent marks the object as destroyed at once, so it cannot be found and
         // gets no Update, but its hooks still wait for the end of the frame.
         o.SetParent(&dying);
         test::Calls().push_back(ctx.World().FindByName("o") ? "o still found" : "o gone");
         ctx.Step();
         test::Calls().push_back(ctx.World().Objects().empty() ? "world empty" : "objects left");
     },
     {"o gone", "a.OnDisable", "a.OnDestroy", "world empty"}},

    {"ChildOfDestroyedParentLeaving: stays in the dying subtree",
     [](test::SceneTestContext& ctx) {
         SceneObject& parent = ctx.World().CreateObject("parent");
         SceneObject& child = ctx.World().CreateObject("child", &parent);
         AddRecorder(child, "c");
         ctx.Step();
         TakeCalls();
         ctx.World().Destroy(parent);
         // Leaving the parent after Destroy does not rescue the child: the world ends up empty.
         child.SetParent(nullptr);
         ctx.Step();
         test::Calls().push_back(ctx.World().Objects().empty() ? "world empty" : "objects left");
     },
     {"c.OnDisable", "c.OnDestroy", "world empty"}},

    {"CreatedUnderDestroyedParent: never wakes, goes with it",
     [](test::SceneTestContext& ctx) {
         SceneObject& dying = ctx.World().CreateObject("dying");
         ctx.World().Destroy(dying);
         // Waking it would log l.Awake and l.OnEnable; the expected list has only the marker, so
         // the new object counts as destroyed from the start.
         AddRecorder(ctx.World().CreateObject("late", &dying), "l");
         ctx.Step();
         test::Calls().push_back(ctx.World().Objects().empty() ? "world empty" : "objects left");
     },
     {"world empty"}},

    {"AddedToDestroyedObject: never wakes, goes with it",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         ctx.World().Destroy(o);
         AddRecorder(o, "late");
         // The component is hidden from lookups as soon as it is added, and the count of 0 after
         // the step shows that it was not left behind.
         test::Calls().push_back(o.GetComponent<RecordingBehaviour>() ? "late found" : "late hidden");
         ctx.Step();
         test::Calls().push_back(std::to_string(ctx.World().ComponentCount()) + " components");
     },
     {"late hidden", "0 components"}},

    {"AddedByChildOnDestroy: the parent's late component is deleted with it",
     [](test::SceneTestContext& ctx) {
         SceneObject& parent = ctx.World().CreateObject("parent");
         SceneObject& child = ctx.World().CreateObject("child", &parent);
         AddRecorder(parent, "p");
         // The parent's own OnDestroy has already run when the child's fires, so this component
         // arrives after the parent's components were dealt with. It must neither wake nor survive
         // its object.
         AddRecorder(child, "c").onDestroy = [&] { AddRecorder(parent, "late"); };
         ctx.Step();
         TakeCalls();
         ctx.World().Destroy(parent);
         ctx.Step(2);  // the world must not keep the late component after its object is gone
         test::Calls().push_back(std::to_string(ctx.World().ComponentCount()) + " components");
     },
     {"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy", "0 components"}},

    {"DestroyImmediateDuringUpdate: waits for the end of the frame, later updates still run",
     [](test::SceneTestContext& ctx) {
         SceneObject& victim = ctx.World().CreateObject("victim");
         AddRecorder(victim, "v");
         SceneObject& o = ctx.World().CreateObject("o");
         auto& a = AddRecorder(o, "a");
         AddRecorder(o, "b");
         ctx.Step();
         TakeCalls();
         a.onUpdate = [&] {
             // Inside an update, immediate destruction is put off like Destroy, so the list being
             // walked stays intact and b still updates. The victim was created first and so had
             // its Update before this call.
             ctx.World().DestroyImmediate(victim);
             a.onUpdate = nullptr;
         };
         ctx.Step();
     },
     {"v.Update", "a.Update", "b.Update", "v.OnDisable", "v.OnDestroy"}},

    {"DestroyImmediateDuringStart: a newcomer later in the queue is not touched after deletion",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         SceneObject& victim = ctx.World().CreateObject("victim");
         // Both recorders are waiting for Start when the first one destroys the second's object.
         // The world must skip v when it gets there, and v's closing hooks come after a.Update, at
         // the end of the frame.
         AddRecorder(o, "a").onStart = [&] { ctx.World().DestroyImmediate(victim); };
         AddRecorder(victim, "v");
         TakeCalls();
         ctx.Step();
     },
     {"a.Start", "a.Update", "v.OnDisable", "v.OnDestroy"}},

    {"ApplicationPause: reaches live components only",
     [](test::SceneTestContext& ctx) {
         SceneObject& o = ctx.World().CreateObject("o");
         AddRecorder(o, "a");
         AddRecorder(o, "b").SetEnabled(false);
         TakeCalls();
         // No frame has run yet, so the pause call reaches an enabled component even before its
         // Start.
         ctx.Engine().SetApplicationPaused(true);
         ctx.Engine().SetApplicationPaused(false);
     },
     {"a.OnApplicationPause(true)", "a.OnApplicationPause(false)"}},
};

INSTANTIATE_TEST_SUITE_P(Table, LifecycleOrder, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             // Test names may hold only letters, digits and underscores and must
                             // be unique, so the part before the colon has to meet both rules in
                             // each row. A name without a colon would be used whole, since substr
                             // accepts npos.
                             const std::string name = info.param.name;
                             return name.substr(0, name.find(':'));
                         });

}  // namespace

TEST(Lifecycle, FixedUpdateRunsOncePerStepWithStepTime) {
    struct Case {
        float dt;
        int frames;
        int expectedSteps;
    };
    // Expected steps are total time / 0.02 s: 60 frames of 1/60 s make 1 s and 50 steps, and 4
    // frames of 0.05 s make 0.2 s and 10. A single 1 s frame would also hold 50 but yields 16, so
    // the number of steps in one frame is capped.
    for (const Case c : {Case{1.0f / 60.0f, 60, 50}, Case{0.02f, 10, 10}, Case{0.05f, 4, 10}, Case{1.0f, 1, 16}}) {
        SCOPED_TRACE(c.dt);
        test::SceneTestContext ctx(c.dt);
        struct Counter : Behaviour {
            int steps = 0;
            std::vector<double> times;
            void FixedUpdate() override {
                ++steps;
                times.push_back(Time::timeAsDouble());
            }
        };
        auto& counter = ctx.World().CreateObject("o").AddComponent<Counter>();
        ctx.Step(c.frames);
        EXPECT_EQ(counter.steps, c.expectedSteps);
        // Inside FixedUpdate the clock shows the step's time and not the frame's: 0.02, 0.04 and
        // so on, even when one frame runs several steps. A new context per case is what makes it
        // begin at 0.02 again.
        for (std::size_t i = 0; i < counter.times.size(); ++i) EXPECT_NEAR(counter.times[i], 0.02 * (i + 1), 1e-5);
    }
}

TEST(Lifecycle, DestroyedComponentVanishesFromLookupsAtOnceAndIsDeletedAtFrameEnd) {
    test::SceneTestContext ctx;
    SceneObject& o = ctx.World().CreateObject("o");
    auto& a = AddRecorder(o, "a");
    // The Ref follows the object's memory, not its destroyed mark, so it stays true after Destroy
    // and turns false once the frame end deletes the component. After that step the plain
    // reference a dangles, so only ref and the owning object are used.
    Ref<RecordingBehaviour> ref(&a);
    ctx.World().Destroy(a);
    EXPECT_TRUE(a.IsDestroyed());
    EXPECT_EQ(o.GetComponent<RecordingBehaviour>(), nullptr);
    EXPECT_TRUE(ctx.World().FindAll<RecordingBehaviour>().empty());
    EXPECT_EQ(ctx.World().ComponentCount(), 0u);
    EXPECT_TRUE(ref) << "still in memory until the end of the frame";
    ctx.Step();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(o.Components().empty());
}
