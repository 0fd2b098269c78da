/*
 * Checks how a scene world answers component lookups, keeps poses current and loads or drops
 * objects. Each test builds its own test::SceneTestContext and creates its objects in that
 * context's world, so objects do not carry over between tests. The call list behind TakeCalls and
 * the creators registered with SceneManager outlive a context, so the tests that use them empty
 * them before relying on them. Frames advance when ctx.Step() is called: a check placed before a
 * Step shows an immediate effect, one placed after it a deferred one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/scene/RecordingBehaviour.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"

using namespace platform;
using test::AddRecorder;
using test::TakeCalls;

namespace {
// Shape is the shared base that lets one lookup match two separate leaf classes; Other sits
// outside it and serves as the type that must not match.
struct Shape : Behaviour {};
struct Box : Shape {};
struct Ball : Shape {};
struct Other : Behaviour {};
// An interface that is not a component, placed ahead of the component part in the class.
struct Tinted {
    virtual ~Tinted() = default;
    float tint = 0.5f;
};
// With Tinted first, the Component part does not start at the address of the whole object under
// the usual layouts. A lookup that reused one raw address for both bases would hand back a wrong
// pointer, which the static_cast comparisons below would catch.
struct TintedBall : Tinted, Ball {};
template <int N>
struct Numbered : Behaviour {};
template <int... N>
std::vector<Component*> AddNumbered(SceneObject& o, std::integer_sequence<int, N...>) {
    // A braced list is evaluated from left to right, so Numbered<0> is attached first and the
    // vector holds the components in attach order.
    return {&o.AddComponent<Numbered<N>>()...};
}
template <int... N>
std::vector<Component*> FindNumbered(const SceneObject& o, std::integer_sequence<int, N...>) {
    // A class without a match puts a null in its slot, so one failed lookup shows as a difference
    // at that index when compared with the list from AddNumbered.
    return {o.GetComponent<Numbered<N>>()...};
}

// Lets an expected order be written as plain strings. Each pointer is dereferenced, so the list
// must hold no nulls.
std::vector<std::string> Names(const std::vector<Shape*>& shapes) {
    std::vector<std::string> out;
    for (Shape* s : shapes) out.push_back(s->Object().Name());
    return out;
}
}  // namespace

TEST(SceneGraph, GetComponentFindsDerivedTypesInAttachOrder) {
    test::SceneTestContext ctx;
    SceneObject& o = ctx.World().CreateObject("o");
    auto& ball = o.AddComponent<Ball>();
    auto& box = o.AddComponent<Box>();
    // Both components are Shapes; the ball wins because it was attached first.
    EXPECT_EQ(o.GetComponent<Shape>(), &ball);
    EXPECT_EQ(o.GetComponent<Box>(), &box);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    EXPECT_EQ(box.GetComponent<Ball>(), &ball) << "a component looks on its own object";
    EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{&ball, &box}));
    // No Step follows, so the next lookup runs in the same frame as the destruction.
    ctx.World().Destroy(ball);
    EXPECT_EQ(o.GetComponent<Shape>(), &box) << "a destroyed component is skipped at once";
}

TEST(SceneGraph, LookupsAnswerTheSameWhenAskedAgainAcrossObjectsAndMixedInBases) {
    test::SceneTestContext ctx;
    SceneObject& a = ctx.World().CreateObject("a");
    SceneObject& b = ctx.World().CreateObject("b");
    auto& other = a.AddComponent<Other>();
    auto& tinted = a.AddComponent<TintedBall>();
    auto& box = b.AddComponent<Box>();
    auto& ball = b.AddComponent<Ball>();
    for (int pass = 0; pass < 3; ++pass) {  // the first pass looks, the later ones remember
        SCOPED_TRACE(pass);
        EXPECT_EQ(a.GetComponent<Tinted>(), static_cast<Tinted*>(&tinted)) << "an interface beside the component part";
        // Reads through the returned pointer, so a pointer not adjusted to the Tinted part would
        // give another address.
        EXPECT_EQ(&a.GetComponent<Tinted>()->tint, &tinted.tint);
        EXPECT_EQ(a.GetComponent<Shape>(), static_cast<Shape*>(&tinted));
        EXPECT_EQ(a.GetComponent<Ball>(), static_cast<Ball*>(&tinted));
        EXPECT_EQ(a.GetComponent<Box>(), nullptr);
        EXPECT_EQ(a.GetComponent<Other>(), &other);
        // Both objects hold something that is a Ball, yet an answer remembered for TintedBall must
        // not be applied to a plain Ball.
        EXPECT_EQ(b.GetComponent<Tinted>(), nullptr) << "a plain ball has no tint";
        EXPECT_EQ(b.GetComponent<Ball>(), &ball);
        EXPECT_EQ(b.GetComponents<Shape>(), (std::vector<Shape*>{&box, &ball}));
        EXPECT_EQ(ctx.World().FindAll<Tinted>(), (std::vector<Tinted*>{&tinted}));
    }
}

TEST(SceneGraph, LookupsStayRightAmongMoreClassesThanAFewDozen) {
    test::SceneTestContext ctx;
    SceneObject& o = ctx.World().CreateObject("o");
    // Eighty distinct classes, Numbered<0> to Numbered<79>. The second pass repeats each question
    // after all of them have been asked once.
    const auto numbers = std::make_integer_sequence<int, 80>{};
    const std::vector<Component*> added = AddNumbered(o, numbers);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(FindNumbered(o, numbers), added);
        EXPECT_EQ(o.GetComponents<Behaviour>().size(), added.size());
        EXPECT_EQ(o.GetComponent<Shape>(), nullptr) << "none of them is a shape";
    }
}

TEST(SceneGraph, ComponentsVersionChangesWhenAComponentComesOrGoesAndOnlyThen) {
    test::SceneTestContext ctx;
    World& world = ctx.World();
    SceneObject& o = world.CreateObject("o");
    // `at` is read again after an intended change, so the next comparison starts from there. The
    // checks use equality and inequality alone and do not rely on how far the number moves.
    auto at = world.ComponentsVersion();
    auto& box = o.AddComponent<Box>();
    EXPECT_NE(world.ComponentsVersion(), at) << "added";
    at = world.ComponentsVersion();
    ctx.Step(2);
    o.SetActive(false);
    o.SetActive(true);
    (void)world.FindAll<Shape>();
    EXPECT_EQ(world.ComponentsVersion(), at) << "frames, switching and lookups change nothing";
    world.Destroy(box);
    EXPECT_NE(world.ComponentsVersion(), at) << "a component destroyed";
    at = world.ComponentsVersion();
    SceneObject& child = world.CreateObject("child", &o);
    child.AddComponent<Ball>();
    at = world.ComponentsVersion();
    // The box is already gone, so the Ball on the child is what disappears here: destroying an
    // object has to count the components below it too.
    world.Destroy(o);
    EXPECT_NE(world.ComponentsVersion(), at) << "an object destroyed with its components";
}

TEST(SceneGraph, GetComponentInParentLooksAtSelfFirstThenAncestors) {
    test::SceneTestContext ctx;
    SceneObject& root = ctx.World().CreateObject("root");
    SceneObject& mid = ctx.World().CreateObject("mid", &root);
    SceneObject& leaf = ctx.World().CreateObject("leaf", &mid);
    auto& rootBox = root.AddComponent<Box>();
    // Neither leaf nor mid has a Shape yet, so the search climbs two levels to root.
    EXPECT_EQ(leaf.GetComponentInParent<Shape>(), &rootBox);
    auto& leafBall = leaf.AddComponent<Ball>();
    EXPECT_EQ(leaf.GetComponentInParent<Shape>(), &leafBall);
    // The leaf's own Ball is a Shape but no Box, so this search passes it by and carries on to
    // root.
    EXPECT_EQ(leaf.GetComponentInParent<Box>(), &rootBox);
    EXPECT_EQ(mid.GetComponentInParent<Ball>(), nullptr) << "never looks down";
    EXPECT_EQ(root.GetComponentInParent<Other>(), nullptr);
}

TEST(SceneGraph, GetComponentsInChildrenIsDepthFirstInSiblingOrder) {
    test::SceneTestContext ctx;
    SceneObject& root = ctx.World().CreateObject("root");
    SceneObject& a = ctx.World().CreateObject("a", &root);
    SceneObject& b = ctx.World().CreateObject("b", &root);
    // Created after b yet listed before it below: the walk finishes the subtree of `a` before it
    // moves to the next sibling.
    SceneObject& a1 = ctx.World().CreateObject("a1", &a);
    SceneObject& hidden = ctx.World().CreateObject("hidden", &root);
    for (SceneObject* o : {&root, &a, &b, &a1, &hidden}) o->AddComponent<Box>();
    hidden.SetActive(false);
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>()), (std::vector<std::string>{"root", "a", "a1", "b"}));
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b", "hidden"}));
    // The children of root now run b, a, hidden, and the walk follows that order rather than the
    // order of creation.
    b.SetSiblingIndex(0);
    EXPECT_EQ(b.SiblingIndex(), 0);
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>()), (std::vector<std::string>{"root", "b", "a", "a1"}));
    EXPECT_TRUE(hidden.GetComponentsInChildren<Shape>().empty()) << "an inactive object finds nothing unless asked";
    EXPECT_EQ(root.GetComponentInChildren<Box>()->Object().Name(), "root");
    ctx.World().Destroy(a);
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>()), (std::vector<std::string>{"root", "b"}))
        << "a destroyed subtree vanishes at once";
    // Root, b and hidden remain: FindAll counts the box on the inactive object, which the default
    // walk from root leaves out.
    EXPECT_EQ(ctx.World().FindAll<Shape>().size(), 3u);
}

TEST(SceneGraph, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    test::SceneTestContext ctx;
    SceneObject& parent = ctx.World().CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& o = ctx.World().CreateObject("o");
    o.GetTransform().SetPosition({1, 2, 3});
    // The world pose is kept by default: x stays 1 in the world, so the local x becomes 1 - 10 =
    // -9.
    o.SetParent(&parent);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(o.GetTransform().LocalPosition() - glm::vec3(-9, 2, 3)), 0.0f, 1e-5f);
    // With false the local pose is kept instead, and without a parent the local (-9, 2, 3) becomes
    // the world position.
    o.SetParent(nullptr, false);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - glm::vec3(-9, 2, 3)), 0.0f, 1e-5f);
    // Turns the earlier relation round, so making o a child of parent would close a loop. The
    // refused call has to leave both links as they were.
    parent.SetParent(&o);
    o.SetParent(&parent);  // would make a cycle: refused
    EXPECT_EQ(o.Parent(), nullptr);
    EXPECT_EQ(parent.Parent(), &o);
}

namespace {
// A chain root > mid > leaf posed the same way every time.
struct Chain {
    SceneObject* root;
    SceneObject* mid;
    SceneObject* leaf;
};
// The rotations and the uneven scale on mid make a skipped level or a wrong order of transforms
// show up in the numbers. The prefix affects names alone, not poses, which lets one chain serve as
// the expected result for another in the same world.
Chain MakeChain(World& world, const std::string& prefix) {
    Chain c{&world.CreateObject(prefix + "root"), nullptr, nullptr};
    c.mid = &world.CreateObject(prefix + "mid", c.root);
    c.leaf = &world.CreateObject(prefix + "leaf", c.mid);
    c.root->GetTransform().SetLocalPosition({1.5f, -2.0f, 0.25f});
    c.root->GetTransform().SetLocalEulerAngles({10.0f, 35.0f, -5.0f});
    c.mid->GetTransform().SetLocalPosition({0.3f, 1.0f, 2.0f});
    c.mid->GetTransform().SetLocalScale({2.0f, 0.5f, 1.5f});
    c.mid->GetTransform().SetLocalEulerAngles({0.0f, -70.0f, 20.0f});
    c.leaf->GetTransform().SetLocalPosition({-1.0f, 0.5f, 3.0f});
    c.leaf->GetTransform().SetLocalEulerAngles({45.0f, 0.0f, 12.0f});
    return c;
}
// Asks for position, rotation, matrix and an inverse transform, so a result the transform keeps
// for later is filled in before the change. The values themselves are dropped.
void ReadEverything(const Transform& t) {
    (void)t.Position();
    (void)t.Rotation();
    (void)t.LocalToWorld();
    (void)t.InverseTransformPoint({1.0f, 2.0f, 3.0f});
}
// Bit for bit: a pose read before a change must equal one worked out afresh.
void ExpectSamePose(const Transform& read, const Transform& fresh, const std::string& what) {
    // Exact comparison is possible because both chains go through the same steps with the same
    // floats; a tolerance could hide a pose that is slightly out of date.
    const glm::vec3 p = read.Position(), q = fresh.Position();
    EXPECT_TRUE(p == q) << what << ": position";
    EXPECT_TRUE(read.Rotation() == fresh.Rotation()) << what << ": rotation";
    EXPECT_TRUE(read.LocalToWorld() == fresh.LocalToWorld()) << what << ": matrix";
    EXPECT_TRUE(read.WorldToLocal() == fresh.WorldToLocal()) << what << ": inverse";
    EXPECT_TRUE(read.InverseTransformPoint({1.0f, 2.0f, 3.0f}) == fresh.InverseTransformPoint({1.0f, 2.0f, 3.0f})) << what;
    EXPECT_TRUE(read.TransformPoint({-2.0f, 0.5f, 1.0f}) == fresh.TransformPoint({-2.0f, 0.5f, 1.0f})) << what;
}
}  // namespace

TEST(SceneGraph, AWorldPoseReadBeforeAChangeAboveItIsNeverStale) {
    struct Case {
        const char* what;
        // A plain function pointer: the lambdas below capture nothing, so they convert to it. Each
        // is run on two chains and must act through its arguments alone.
        void (*change)(Chain&, World&);
    };
    const Case cases[] = {
        {"root moved", [](Chain& c, World&) { c.root->GetTransform().SetPosition({4.0f, 1.0f, -3.0f}); }},
        {"root turned", [](Chain& c, World&) { c.root->GetTransform().SetRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }},
        {"mid scaled", [](Chain& c, World&) { c.mid->GetTransform().SetLocalScale({1.0f, 3.0f, 0.75f}); }},
        {"leaf moved in world space", [](Chain& c, World&) { c.leaf->GetTransform().SetPosition({0.0f, 9.0f, 1.0f}); }},
        {"leaf turned in world space", [](Chain& c, World&) { c.leaf->GetTransform().LookAt({5.0f, 0.0f, 5.0f}); }},
        {"mid re-parented keeping its world pose",
         [](Chain& c, World& w) {
             // Runs once per chain, so the world ends up with two objects of this name; mid is
             // attached by reference, not through a lookup by name.
             SceneObject& other = w.CreateObject("other");
             other.GetTransform().SetPosition({-6.0f, 2.0f, 1.0f});
             other.GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
             c.mid->SetParent(&other);
         }},
        {"mid re-parented keeping its local pose",
         [](Chain& c, World& w) {
             SceneObject& other = w.CreateObject("other");
             other.GetTransform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
             c.mid->SetParent(&other, false);
         }},
        {"mid made a root", [](Chain& c, World&) { c.mid->SetParent(nullptr, false); }},
    };
    for (const Case& k : cases) {
        test::SceneTestContext ctx;
        Chain read = MakeChain(ctx.World(), "read ");
        // Primes the first chain. The fresh chain gets no such reading before its change, so a
        // result left over from here would make the two differ.
        for (SceneObject* o : {read.root, read.mid, read.leaf}) ReadEverything(o->GetTransform());
        k.change(read, ctx.World());
        Chain fresh = MakeChain(ctx.World(), "fresh ");
        k.change(fresh, ctx.World());
        ExpectSamePose(read.leaf->GetTransform(), fresh.leaf->GetTransform(), k.what);
        ExpectSamePose(read.mid->GetTransform(), fresh.mid->GetTransform(), k.what);
        // And again after a second read, now that both have been asked.
        read.root->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        // Both roots get the same further move. Where the case took mid away from root the leaf
        // must stay put, otherwise it must follow; either way the two chains have to agree.
        fresh.root->GetTransform().SetLocalPosition({0.0f, 0.0f, 1.0f});
        ExpectSamePose(read.leaf->GetTransform(), fresh.leaf->GetTransform(), std::string(k.what) + ", then root moved");
    }
}

TEST(SceneGraph, ACallAtChangeComesOnceAtTheNextChangeOnTheWayToTheRootWithTheNewPose) {
    test::SceneTestContext ctx;
    Chain c = MakeChain(ctx.World(), "");
    Transform& mid = c.mid->GetTransform();
    int calls = 0;
    glm::vec3 leafSeen(0.0f);
    mid.CallAtChange([&] {
        ++calls;
        leafSeen = c.leaf->GetTransform().Position();  // the subtree below reads the new pose
    });
    // Moves below and beside mid leave its own world pose alone, so the waiting call must not be
    // used up by them.
    c.leaf->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    ctx.World().CreateObject("sibling", c.root).GetTransform().SetPosition({9.0f, 0.0f, 0.0f});
    EXPECT_EQ(calls, 0) << "a child or a sibling moving leaves the middle object where it was";
    c.root->GetTransform().SetRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0)));
    EXPECT_EQ(calls, 1);
    // Exact equality shows that the new pose was already in place when the callback ran.
    EXPECT_EQ(leafSeen, c.leaf->GetTransform().Position());
    c.root->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    EXPECT_EQ(calls, 1) << "one change, one call";

    // A call that waits again is called at each change; re-parenting is one.
    std::function<void()> again = [&] {
        ++calls;
        // Registers again from inside the call, so adding a waiting call has to work while one is
        // being delivered.
        mid.CallAtChange(again);
    };
    mid.CallAtChange(again);
    // `calls` stood at 1; the scale makes it 2 and the re-parenting below 3.
    mid.SetLocalScale({1.0f, 1.0f, 1.0f});
    c.mid->SetParent(nullptr, false);
    EXPECT_EQ(calls, 3);
    c.mid->SetLayer(4);  // a new layer is a change; the same one again is none
    c.mid->SetLayer(4);
    EXPECT_EQ(calls, 4);
}

TEST(SceneGraph, KeepAliveObjectsSurviveUnloadScene) {
    test::SceneTestContext ctx;
    SceneObject& kept = ctx.World().CreateObject("kept");
    // Set on the parent alone; keptChild has to survive because it hangs below it.
    kept.SetKeepAlive(true);
    SceneObject& keptChild = ctx.World().CreateObject("keptChild", &kept);
    SceneObject& gone = ctx.World().CreateObject("gone");
    SceneObject& goneChild = ctx.World().CreateObject("goneChild", &gone);
    AddRecorder(kept, "k");
    AddRecorder(keptChild, "kc");
    AddRecorder(gone, "g");
    AddRecorder(goneChild, "gc");
    // Runs the start-up hooks so that they can be thrown away; what TakeCalls returns after the
    // unload is then the unload's own work.
    ctx.Step();
    TakeCalls();
    Ref<SceneObject> goneRef(&gone);
    ctx.World().UnloadScene();
    // Objects go parent before child, and OnDisable and OnDestroy are both finished on one object
    // before the next is touched.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"g.OnDisable", "g.OnDestroy", "gc.OnDisable", "gc.OnDestroy"}));
    EXPECT_FALSE(goneRef);
    ASSERT_EQ(ctx.World().Objects().size(), 2u);
    EXPECT_EQ(ctx.World().FindByName("keptChild"), &keptChild);
    ctx.Step();
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"k.Update", "kc.Update"})) << "kept objects run on undisturbed";
}

namespace {
// A build of two scenes, each one object whose name is the scene's.
class TwoScenes : public SceneSource {
public:
    int Count() const override { return 2; }
    std::string NameAt(int index) const override { return index == 0 ? "First" : "Second"; }
    int IndexOf(std::string_view name) const override { return name == "First" ? 0 : name == "Second" ? 1 : -1; }
    // Splits a load in two: this makes an object that knows the name, and Instantiate later fills
    // the world. The name is copied in, so the prepared scene does not refer back to the source.
    std::unique_ptr<PreparedScene> Prepare(int index) override {
        struct Prepared : PreparedScene {
            std::string name;
            void Instantiate(World& world) override { AddRecorder(world.CreateObject(name), name); }
        };
        auto p = std::make_unique<Prepared>();
        p->name = NameAt(index);
        return p;
    }
};
}  // namespace

TEST(SceneGraph, SceneLoadHappensAtTheNextFrameAndKeepsKeepAliveObjects) {
    test::SceneTestContext ctx;
    // Creators belong to SceneManager, not to the context, so those left by earlier tests are
    // removed first.
    SceneManager::ClearStaticCreators();
    int creatorRuns = 0;
    // The lambda refers to ctx and creatorRuns, which are local to this test, so it has to be
    // unregistered again before the test ends.
    SceneManager::AddStaticCreator("counter", [&] {
        ++creatorRuns;
        // With Update recording off, this object adds no line per frame to the order checked after
        // the second load.
        AddRecorder(ctx.World().CreateObject("created"), "creator").recordUpdate = false;
    });
    ctx.Engine().SetSceneSource(std::make_unique<TwoScenes>());
    TakeCalls();
    SceneManager::LoadScene("First");
    EXPECT_TRUE(TakeCalls().empty()) << "nothing happens before the next frame";
    ctx.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    EXPECT_EQ(creatorRuns, 1);
    // Without the flag the second load would remove the object, and the creator does not run again
    // to replace it.
    ctx.World().FindByName("created")->SetKeepAlive(true);
    TakeCalls();

    SceneManager::LoadScene(1);
    ctx.Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    // The old scene is torn down before the new one wakes, and the new one gets its first Update
    // in the same frame. The kept object adds no line, so it was neither disabled nor woken again.
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"First.OnDisable", "First.OnDestroy", "Second.Awake",
                                                     "Second.OnEnable", "Second.Start", "Second.Update"}));
    EXPECT_EQ(creatorRuns, 1) << "static creators run once per engine";
    EXPECT_NE(ctx.World().FindByName("created"), nullptr);

    // No Step is needed before the check: the unknown name is reported by the call itself.
    SceneManager::LoadScene("Missing");
    EXPECT_TRUE(ctx.Log().Contains("\"Missing\" is not in the build"));
    SceneManager::ClearStaticCreators();
}
