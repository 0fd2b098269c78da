/*
 * Builds a scene from inline JSON and checks the resulting objects one property at a time:
 * hierarchy, transforms, typed fields, references, event wiring and hook order. A second test
 * checks that data assets are shared between engines. Both create the same kScene text in the
 * world of a fresh DataTestContext, which has already registered the component types and loaded
 * the fixture content the text refers to. Hook order is read from the shared Calls() log.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "DataTestTypes.h"
#include "platform/core/Math.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/SceneData.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace datatest;

namespace {
// Object 5 refers to 7 and 6 before either is declared, so references can only be resolved after
// the objects exist. Child 7 stands ahead of 6 to tell file order from id order, and 8 hangs below
// the inactive 6.
constexpr const char* kScene = R"({
  "objects": [
    {"id": 5, "name": "Root", "tag": "Enemy", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0],
     "scale": [2, 2, 2],
     "components": [
       {"type": "Probe", "m_Label": "root", "m_Speed": 4.5, "m_Count": 3, "m_Flag": true, "m_Offset": [1, 0, -1],
        "m_Tint": "#FF800080", "m_Turn": [0, 0, 90], "m_Mood": "Angry", "m_Steps": [3, 1, 2],
        "m_Target": {"ref": 7}, "m_Buddy": {"ref": 6}, "m_Counter": {"ref": 7, "component": "Counter"},
        "m_Data": {"asset": "items/Pear"}, "m_Spawn": {"template": "Crate"},
        "m_OnPoke": [{"ref": 7, "component": "Counter", "method": "Hit"},
                     {"ref": 7, "component": "Counter", "method": "Add", "arg": 10}],
        "m_OnValue": [{"ref": 7, "component": "Counter", "method": "Add"}]},
       {"type": "Counter", "m_Hits": 1}
     ]},
    {"id": 7, "name": "Second Child", "parent": 5, "position": [0, 1, 0], "components": [{"type": "Counter"}]},
    {"id": 6, "name": "First Child", "parent": 5, "active": false,
     "components": [{"type": "Probe", "m_Label": "child"}]},
    {"id": 8, "name": "Grandchild", "parent": 6},
    {"id": 9, "name": "Switched Off", "components": [{"type": "Probe", "m_Label": "off", "enabled": false}]}
  ]
})";
}  // namespace

TEST(SceneLoad, JsonRoundTripsIntoObjectsWithHierarchyFieldsReferencesAndWiring) {
    DataTestContext ctx;
    const SceneInstance scene = SceneData::FromString(kScene, "scenes/RoundTrip.json")->Create(ctx.World());

    SceneObject& root = *scene.Find(5);
    SceneObject& second = *scene.Find(7);
    SceneObject& first = *scene.Find(6);
    // Only objects without a "parent" are roots, here 5 and 9, in file order.
    ASSERT_EQ(scene.roots, (std::vector<SceneObject*>{&root, scene.Find(9)}));
    // Children in file order, whatever their ids.
    EXPECT_EQ(root.Children(), (std::vector<SceneObject*>{&second, &first}));
    EXPECT_EQ(scene.Find(8)->Parent(), &first);
    EXPECT_EQ(root.Name(), "Root");
    EXPECT_TRUE(root.CompareTag("Enemy"));
    // The file gives the layer by name; the loaded project settings turn "Player" into index 8.
    EXPECT_EQ(root.Layer(), 8);
    EXPECT_FALSE(first.ActiveSelf());
    // Grandchild has no "active" key of its own; it is off because its parent, First Child, is.
    EXPECT_FALSE(scene.Find(8)->ActiveInHierarchy());
    // Local values in the file; the child follows its parent.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(second.GetTransform().Position(), glm::vec3(1, 4, 3), 1e-4f)));
    // This scale also explains the world position above: local height 1 becomes 2, added to the
    // root's y of 2 gives 4, and the quarter turn about y leaves such an offset alone.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(root.GetTransform().LocalScale(), glm::vec3(2), 1e-6f)));

    auto* probe = root.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    ASSERT_EQ(root.Components().size(), 2u);
    EXPECT_EQ(root.GetComponent<Counter>()->m_Hits, 1);
    EXPECT_EQ(probe->m_Label, "root");
    EXPECT_FLOAT_EQ(probe->m_Speed, 4.5f);
    EXPECT_EQ(probe->m_Count, 3);
    EXPECT_TRUE(probe->m_Flag);
    EXPECT_EQ(probe->m_Offset, glm::vec3(1, 0, -1));
    // The hex digits are read as red, green, blue, alpha: FF gives 1, 80 gives 128/255, 00 gives 0
    // and the last 80 is the alpha.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(probe->m_Tint, glm::vec4(1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f), 1e-6f)));
    // Compares a turned vector instead of the quaternion, because q and -q are the same rotation.
    // Ninety degrees about z takes x to y.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(probe->m_Turn * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), 1e-5f)));
    EXPECT_EQ(probe->m_Mood, Mood::Angry);
    EXPECT_EQ(probe->m_Steps, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(probe->m_Target.Get(), &second);
    // The JSON names only object 6, so the component is picked by the field's own type, Probe.
    EXPECT_EQ(probe->m_Buddy.Get(), first.GetComponent<Probe>());
    EXPECT_EQ(probe->m_Counter.Get(), second.GetComponent<Counter>());
    ASSERT_NE(probe->m_Data, nullptr);
    EXPECT_EQ(probe->m_Data->m_Title, "Pear");
    EXPECT_EQ(probe->m_Data->m_Next, &static_cast<TestItem&>(ContentLibrary::Asset(FixtureDir(), "items/Apple")));
    // Compares addresses: the field must point at the library's own template, not at an equal
    // copy.
    EXPECT_EQ(probe->m_Spawn, &ContentLibrary::TemplateAt(FixtureDir(), "Crate"));

    // Wiring: data listeners in file order, the constant argument, the event's own argument.
    probe->m_OnPoke.Invoke();
    // Starts at 0; Hit adds 1 and Add with its fixed argument adds 10. The m_OnValue entry has no
    // "arg", so Add then receives the invoked 5 and reaches 16.
    EXPECT_EQ(second.GetComponent<Counter>()->m_Hits, 11);
    probe->m_OnValue.Invoke(5);
    EXPECT_EQ(second.GetComponent<Counter>()->m_Hits, 16);

    // Awake ran once everything was set; inactive and disabled ones wait.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake root target=Second Child counter=set", "Awake off target=null counter=null",
                                                 "OnEnable root"}));
    // A disabled component on an active object still gets Awake but no OnEnable, while the Probe
    // on the inactive child got neither. No Start is logged because no frame has run.
    EXPECT_FALSE(scene.Find(9)->GetComponent<Probe>()->Enabled());
    // Activation runs the waiting hooks immediately, without a Step.
    first.SetActive(true);
    EXPECT_EQ(Calls().back(), "OnEnable child");
}

TEST(SceneLoad, DataAssetsLoadOncePerProcessAndOutliveTheScene) {
    TestItem* first = nullptr;
    {
        DataTestContext ctx;
        auto scene = SceneData::FromString(kScene, "scenes/RoundTrip.json");
        first = scene->Create(ctx.World()).Find(5)->GetComponent<Probe>()->m_Data;
        // Destroys the scene's objects first, so the read below shows that the asset doesn't
        // belong to them.
        ctx.World().Clear();
        EXPECT_EQ(first->loadedCalls, 1);
    }
    // A second engine loads the same folder again; an equal pointer and a load count still at 1
    // show that the asset was neither rebuilt nor reloaded.
    DataTestContext again;
    const SceneInstance scene = SceneData::FromString(kScene, "scenes/RoundTrip.json")->Create(again.World());
    TestItem* second = scene.Find(5)->GetComponent<Probe>()->m_Data;
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->loadedCalls, 1);
    EXPECT_EQ(second->m_Title, "Pear");
}
