#include <gtest/gtest.h>

#include <memory>
#include <string>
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
struct Shape : Behaviour {};
struct Box : Shape {};
struct Ball : Shape {};
struct Other : Behaviour {};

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
    EXPECT_EQ(o.GetComponent<Shape>(), &ball);
    EXPECT_EQ(o.GetComponent<Box>(), &box);
    EXPECT_EQ(o.GetComponent<Other>(), nullptr);
    EXPECT_EQ(box.GetComponent<Ball>(), &ball) << "a component looks on its own object";
    EXPECT_EQ(o.GetComponents<Shape>(), (std::vector<Shape*>{&ball, &box}));
    ctx.World().Destroy(ball);
    EXPECT_EQ(o.GetComponent<Shape>(), &box) << "a destroyed component is skipped at once";
}

TEST(SceneGraph, GetComponentInParentLooksAtSelfFirstThenAncestors) {
    test::SceneTestContext ctx;
    SceneObject& root = ctx.World().CreateObject("root");
    SceneObject& mid = ctx.World().CreateObject("mid", &root);
    SceneObject& leaf = ctx.World().CreateObject("leaf", &mid);
    auto& rootBox = root.AddComponent<Box>();
    EXPECT_EQ(leaf.GetComponentInParent<Shape>(), &rootBox);
    auto& leafBall = leaf.AddComponent<Ball>();
    EXPECT_EQ(leaf.GetComponentInParent<Shape>(), &leafBall);
    EXPECT_EQ(leaf.GetComponentInParent<Box>(), &rootBox);
    EXPECT_EQ(mid.GetComponentInParent<Ball>(), nullptr) << "never looks down";
    EXPECT_EQ(root.GetComponentInParent<Other>(), nullptr);
}

TEST(SceneGraph, GetComponentsInChildrenIsDepthFirstInSiblingOrder) {
    test::SceneTestContext ctx;
    SceneObject& root = ctx.World().CreateObject("root");
    SceneObject& a = ctx.World().CreateObject("a", &root);
    SceneObject& b = ctx.World().CreateObject("b", &root);
    SceneObject& a1 = ctx.World().CreateObject("a1", &a);
    SceneObject& hidden = ctx.World().CreateObject("hidden", &root);
    for (SceneObject* o : {&root, &a, &b, &a1, &hidden}) o->AddComponent<Box>();
    hidden.SetActive(false);
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>()), (std::vector<std::string>{"root", "a", "a1", "b"}));
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>(true)),
              (std::vector<std::string>{"root", "a", "a1", "b", "hidden"}));
    b.SetSiblingIndex(0);
    EXPECT_EQ(b.SiblingIndex(), 0);
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>()), (std::vector<std::string>{"root", "b", "a", "a1"}));
    EXPECT_TRUE(hidden.GetComponentsInChildren<Shape>().empty()) << "an inactive object finds nothing unless asked";
    EXPECT_EQ(root.GetComponentInChildren<Box>()->Object().Name(), "root");
    ctx.World().Destroy(a);
    EXPECT_EQ(Names(root.GetComponentsInChildren<Shape>()), (std::vector<std::string>{"root", "b"}))
        << "a destroyed subtree vanishes at once";
    EXPECT_EQ(ctx.World().FindAll<Shape>().size(), 3u);
}

TEST(SceneGraph, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    test::SceneTestContext ctx;
    SceneObject& parent = ctx.World().CreateObject("parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& o = ctx.World().CreateObject("o");
    o.GetTransform().SetPosition({1, 2, 3});
    o.SetParent(&parent);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(o.GetTransform().LocalPosition() - glm::vec3(-9, 2, 3)), 0.0f, 1e-5f);
    o.SetParent(nullptr, false);
    EXPECT_NEAR(glm::length(o.GetTransform().Position() - glm::vec3(-9, 2, 3)), 0.0f, 1e-5f);
    parent.SetParent(&o);
    o.SetParent(&parent);  // would make a cycle: refused
    EXPECT_EQ(o.Parent(), nullptr);
    EXPECT_EQ(parent.Parent(), &o);
}

TEST(SceneGraph, KeepAliveObjectsSurviveUnloadScene) {
    test::SceneTestContext ctx;
    SceneObject& kept = ctx.World().CreateObject("kept");
    kept.SetKeepAlive(true);
    SceneObject& keptChild = ctx.World().CreateObject("keptChild", &kept);
    SceneObject& gone = ctx.World().CreateObject("gone");
    SceneObject& goneChild = ctx.World().CreateObject("goneChild", &gone);
    AddRecorder(kept, "k");
    AddRecorder(keptChild, "kc");
    AddRecorder(gone, "g");
    AddRecorder(goneChild, "gc");
    ctx.Step();
    TakeCalls();
    Ref<SceneObject> goneRef(&gone);
    ctx.World().UnloadScene();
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
    SceneManager::ClearStaticCreators();
    int creatorRuns = 0;
    SceneManager::AddStaticCreator("counter", [&] {
        ++creatorRuns;
        AddRecorder(ctx.World().CreateObject("created"), "creator").recordUpdate = false;
    });
    ctx.Engine().SetSceneSource(std::make_unique<TwoScenes>());
    TakeCalls();
    SceneManager::LoadScene("First");
    EXPECT_TRUE(TakeCalls().empty()) << "nothing happens before the next frame";
    ctx.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "First");
    EXPECT_EQ(creatorRuns, 1);
    ctx.World().FindByName("created")->SetKeepAlive(true);
    TakeCalls();

    SceneManager::LoadScene(1);
    ctx.Step();
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"First.OnDisable", "First.OnDestroy", "Second.Awake",
                                                     "Second.OnEnable", "Second.Start", "Second.Update"}));
    EXPECT_EQ(creatorRuns, 1) << "static creators run once per engine";
    EXPECT_NE(ctx.World().FindByName("created"), nullptr);

    SceneManager::LoadScene("Missing");
    EXPECT_TRUE(ctx.Log().Contains("\"Missing\" is not in the build"));
    SceneManager::ClearStaticCreators();
}
