/*
 * Exercises three ways of calling listeners: the plain Event, the AuthoredEvent that adds
 * listeners wired from data, and calls delayed by method name. Listeners and targets append a line
 * to the shared g_heard, and a test compares the whole list, so order and count are checked
 * together. Tests that use the list clear it first. Targets need RegisterTarget before they are
 * wired or invoked, because those paths find methods by name in the type registry.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "platform/scene/AuthoredEvent.h"
#include "platform/core/Event.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"

using namespace platform;
using Lines = std::vector<std::string>;

namespace {
Lines g_heard;

// Derives from Tracked so that an event can tell when its owner has been deleted.
struct Listener : Tracked {
    std::string name;
    Event<int>* event = nullptr;
    Listener* other = nullptr;
    explicit Listener(std::string n) : name(std::move(n)) {}
    void Hear(int v) { g_heard.push_back(name + ":" + std::to_string(v)); }
    // The three methods that follow Hear and change the event do so while it is being raised,
    // after recording their own line.
    void HearAndLeave(int v) {
        Hear(v);
        event->Remove(this, &Listener::HearAndLeave);
    }
    void HearAndInvite(int v) {
        Hear(v);
        event->Add(other, &Listener::Hear);
    }
    void HearAndDropOther(int v) {
        Hear(v);
        event->Remove(other, &Listener::Hear);
    }
};

class Target : public Behaviour {
public:
    void Ping() { g_heard.push_back(Object().Name() + ".Ping"); }
    void Take(int v) { g_heard.push_back(Object().Name() + ".Take(" + std::to_string(v) + ")"); }
    void Say(std::string s) { g_heard.push_back(Object().Name() + ".Say(" + s + ")"); }
    // Not among the methods RegisterTarget names, so the tests attach it from code with
    // AddListener.
    void OnScore(int v) { g_heard.push_back(Object().Name() + ".OnScore(" + std::to_string(v) + ")"); }
    Target* other = nullptr;
    void Silence() {
        g_heard.push_back(Object().Name() + ".Silence");
        other->CancelInvoke("Ping");
    }
};

void RegisterTarget() {
    // The global registry lives on between tests, so the type is registered under a one-time key
    // and this function can be called from each of them.
    if (TypeRegistry::Global().Once("test.EventTarget"))
        TypeRegistry::Global()
            .Component<Target>("EventTestTarget")
            .Method("Ping", &Target::Ping)
            .Method("Take", &Target::Take)
            .Method("Say", &Target::Say)
            .Method("Silence", &Target::Silence);
}

// Builds a data listener by hand. Leaving out the constant gives an empty any, which marks the
// call as one that takes the event's own argument.
AuthoredCall Wire(Target& t, const char* method, std::any constant = {}) {
    AuthoredCall call;
    call.target = &t;
    call.method = t.Type()->FindMethod(method);
    // Read before the move on the next line, after which the state of the parameter is
    // unspecified.
    call.hasConstant = constant.has_value();
    call.constant = std::move(constant);
    return call;
}
}  // namespace

TEST(Event, RaisesInAddOrderAndRemovesByOwnerAndMethod) {
    g_heard.clear();
    Event<int> e;
    Listener a("a"), b("b");
    e.Add(&a, &Listener::Hear);
    e.Add(&b, &Listener::Hear);
    e.Add(&a, &Listener::Hear);  // twice: heard twice
    e(1);
    // The list was a, b, a. Dropping the first a leaves b, a, which is why the second raise is
    // heard as b:2 and then a:2.
    e.Remove(&a, &Listener::Hear);  // removes the first only
    e(2);
    e.Remove(&b, &Listener::HearAndLeave);  // not added that way: nothing happens
    e.RemoveAll(&a);
    e(3);
    EXPECT_EQ(g_heard, (Lines{"a:1", "b:1", "a:1", "b:2", "a:2", "b:3"}));
}

TEST(Event, KeyedFunctionsAddAndRemove) {
    g_heard.clear();
    Event<int> e;
    // The variables serve as keys through their addresses; their values play no part.
    int key1 = 0, key2 = 0;
    e.Add(&key1, [](int v) { g_heard.push_back("k1:" + std::to_string(v)); });
    e.Add(&key2, [](int v) { g_heard.push_back("k2:" + std::to_string(v)); });
    e(1);
    e.Remove(&key1);
    e(2);
    EXPECT_EQ(g_heard, (Lines{"k1:1", "k2:1", "k2:2"}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST(Event, ChangesDuringARaiseTakeEffectFromTheNextOne) {
    struct Case {
        const char* name;
        void (Listener::*method)(int);
        Lines expected;
    };
    const Case cases[] = {
        // the one removing itself is still heard in this raise, not the next
        {"self removal", &Listener::HearAndLeave, {"x:1", "b:1", "b:2"}},
        // a listener added during the raise is first heard in the next one
        {"addition", &Listener::HearAndInvite, {"x:1", "b:1", "x:2", "b:2", "c:2"}},
        // a listener removed by an earlier one still runs in this raise (snapshot)
        {"removal of another", &Listener::HearAndDropOther, {"x:1", "b:1", "x:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_heard.clear();
        Event<int> e;
        Listener x("x"), b("b"), cl("c");
        x.event = &e;
        // The inviting case adds the new listener c; the dropping case removes b. Self removal
        // does not use this pointer.
        x.other = c.method == &Listener::HearAndInvite ? &cl : &b;
        e.Add(&x, c.method);
        e.Add(&b, &Listener::Hear);
        e(1);
        // In the addition case x invites c again during this raise. That second entry would first
        // be heard in a third raise, so c:2 is expected once.
        e(2);
        EXPECT_EQ(g_heard, c.expected);
    }
}

TEST(Event, ADeletedOwnerIsSkippedNotCalled) {
    g_heard.clear();
    Event<int> e;
    auto gone = std::make_unique<Listener>("gone");
    Listener kept("kept");
    e.Add(gone.get(), &Listener::Hear);
    e.Add(&kept, &Listener::Hear);
    // Deleted without being removed from the event, so the event itself has to notice that the
    // owner is gone.
    gone.reset();
    e(1);
    EXPECT_EQ(g_heard, Lines{"kept:1"});
}

TEST(AuthoredEvent, DataListenersRunFirstInFileOrderWithTheirConstants) {
    test::SceneTestContext ctx;
    RegisterTarget();
    g_heard.clear();
    Target& first = ctx.World().CreateObject("first").AddComponent<Target>();
    Target& second = ctx.World().CreateObject("second").AddComponent<Target>();
    AuthoredEvent<int> onScore;
    Listener code("code");
    onScore.AddListener(&code, &Listener::Hear);  // added before the data ones, still runs after them
    onScore.AddListener(&second, &Target::OnScore);
    onScore.AddPersistent(Wire(second, "Say", std::string("hi")));
    onScore.AddPersistent(Wire(first, "Take"));  // no constant: takes the event's argument
    // The constant 7 replaces the event's argument 3.
    onScore.AddPersistent(Wire(first, "Take", 7));
    // Ping takes no parameter, so the event's argument is dropped for it.
    onScore.AddPersistent(Wire(first, "Ping"));
    // Four data listeners and two added in code.
    EXPECT_EQ(onScore.ListenerCount(), 6u);
    onScore.Invoke(3);
    EXPECT_EQ(g_heard, (Lines{"second.Say(hi)", "first.Take(3)", "first.Take(7)", "first.Ping", "code:3",
                              "second.OnScore(3)"}));

    g_heard.clear();
    // Three of the four data listeners aim at first, so just Say on second is left of them.
    ctx.World().Destroy(first.Object());
    ctx.Step();
    onScore.Invoke(4);
    EXPECT_EQ(g_heard, (Lines{"second.Say(hi)", "code:4", "second.OnScore(4)"})) << "a deleted target is skipped";
}

TEST(AuthoredEvent, WithoutListenersInvokingDoesNothing) {
    AuthoredEvent<> empty;
    EXPECT_EQ(empty.ListenerCount(), 0u);
    empty.Invoke();
}

TEST(DelayedCall, RunsWhenDueAndCancelInvokeCancelsEveryPendingCallOfTheName) {
    test::SceneTestContext ctx;  // 1/60 s frames
    RegisterTarget();
    g_heard.clear();
    Target& t = ctx.World().CreateObject("t").AddComponent<Target>();
    t.Invoke("Ping", 0.05f);  // due in frame 3
    t.Invoke("Ping", 0.0f);   // due in frame 1
    // At two frames (about 0.033 s) the call with no delay has run and the one at 0.05 s is still
    // pending.
    ctx.Step(2);
    EXPECT_EQ(g_heard, Lines{"t.Ping"});
    EXPECT_TRUE(t.IsInvoking("Ping"));
    ctx.Step();
    EXPECT_EQ(g_heard, (Lines{"t.Ping", "t.Ping"}));
    EXPECT_FALSE(t.IsInvoking("Ping"));

    g_heard.clear();
    t.Invoke("Ping", 0.1f);
    t.Invoke("Ping", 0.2f);
    // One frame is less than either delay, so both calls are pending when they are cancelled. The
    // 0.5 s that follow go past both due times.
    ctx.Step();
    t.CancelInvoke("Ping");
    EXPECT_FALSE(t.IsInvoking("Ping"));
    ctx.StepSeconds(0.5f);
    EXPECT_TRUE(g_heard.empty());
}

// Delayed calls run by due time, not in the order they were requested: in the last case Silence is
// requested first, yet Ping is due earlier and is heard first.
TEST(DelayedCall, ACallCancelsCallsDueInTheSameFrameThatHaveNotRunYet) {
    struct Case {
        const char* name;
        float silenceAt, pingAt;
        Lines expected;
    };
    // 1/60 s frames: 0.01 s and 0.015 s are both due in frame 1.
    const Case cases[] = {
        {"silenced first, same frame", 0.01f, 0.015f, {"s.Silence"}},
        {"silenced first, later frame", 0.01f, 0.05f, {"s.Silence"}},
        {"pinged first, same frame", 0.015f, 0.01f, {"p.Ping", "s.Silence"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::SceneTestContext ctx;
        RegisterTarget();
        g_heard.clear();
        Target& s = ctx.World().CreateObject("s").AddComponent<Target>();
        Target& p = ctx.World().CreateObject("p").AddComponent<Target>();
        s.other = &p;
        s.Invoke("Silence", c.silenceAt);
        p.Invoke("Ping", c.pingAt);
        ctx.Step();
        // Holds after one frame in all three cases, since Ping was either cancelled or has already
        // run.
        EXPECT_FALSE(p.IsInvoking("Ping"));
        ctx.Step(5);
        EXPECT_EQ(g_heard, c.expected);
    }
}

TEST(DelayedCall, IsInvokingSeesCallsStillToComeInTheFrameBeingRun) {
    test::SceneTestContext ctx;
    RegisterTarget();
    g_heard.clear();
    struct Asker : Target {
        Target* watched = nullptr;
        bool sawPending = false;
        void Ask() { sawPending = watched->IsInvoking("Ping"); }
    };
    if (TypeRegistry::Global().Once("test.EventAsker"))
        TypeRegistry::Global().Component<Asker>("EventTestAsker").Method("Ask", &Asker::Ask);
    // Asker records its answer in a flag instead of g_heard, so Ping's line stands alone in the
    // list.
    Asker& a = ctx.World().CreateObject("a").AddComponent<Asker>();
    Target& p = ctx.World().CreateObject("p").AddComponent<Target>();
    a.watched = &p;
    a.Invoke("Ask", 0.01f);
    p.Invoke("Ping", 0.015f);  // both due in frame 1, the question first
    // Calls due in one frame must leave the pending list one by one. If they were all taken out
    // before the first ran, Ask would see nothing pending.
    ctx.Step();
    EXPECT_TRUE(a.sawPending);
    EXPECT_EQ(g_heard, Lines{"p.Ping"});
}

TEST(DelayedCall, UnknownMethodsAreLoggedAndDestroyedTargetsSkipped) {
    test::SceneTestContext ctx;
    RegisterTarget();
    g_heard.clear();
    Target& t = ctx.World().CreateObject("t").AddComponent<Target>();
    t.Invoke("NoSuchMethod", 0.0f);
    // The name is looked up by Invoke itself: the message is there before a frame has run.
    EXPECT_TRUE(ctx.Log().Contains("no method \"NoSuchMethod\""));
    EXPECT_FALSE(t.IsInvoking("NoSuchMethod"));
    // Due in the second frame at 1/60 s, so the three frames below go past it.
    t.Invoke("Ping", 0.02f);
    ctx.World().Destroy(t);
    ctx.Step(3);
    EXPECT_TRUE(g_heard.empty());
}
