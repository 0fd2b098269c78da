/*
 * Turns templates into live objects by three routes: Instantiate on a library template, a
 * "template" entry inside a scene, and a template loaded by resource name. The tests separate what
 * belongs to a copy from what is shared. References within a template land on the copy's own
 * objects, references written in a scene's overrides land on scene objects, and data assets remain
 * one common instance. Checks compare addresses where identity matters and values elsewhere.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "DataTestTypes.h"
#include "platform/core/Math.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/Resources.h"
#include "platform/data/SceneData.h"
#include "platform/data/Template.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace datatest;

namespace {
// An absolute tolerance for each component, which absorbs the float error of rotations and parent
// transforms.
bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }
}  // namespace

TEST(Template, CopiesAreIndependentAndReferToTheirOwnObjects) {
    DataTestContext ctx;
    const Template& crate = ContentLibrary::TemplateAt(FixtureDir(), "Crate");
    SceneObject& holder = ctx.World().CreateObject("Holder");
    // Raises the parent by 10 so that a pose wrongly taken as local would show: the second crate
    // would end up at y 10, not 0.
    holder.GetTransform().SetPosition({0, 10, 0});

    SceneObject& a = Instantiate(crate, {5, 0, 0}, EulerDegrees({0, 90, 0}));
    SceneObject& b = Instantiate(crate, {-5, 0, 0}, glm::quat(1, 0, 0, 0), &holder);

    ASSERT_NE(&a, &b);
    auto* pa = a.GetComponent<Probe>();
    auto* pb = b.GetComponent<Probe>();
    SceneObject& lidA = *a.Child(0);
    SceneObject& lidB = *b.Child(0);
    // Each target must be the lid under its own crate; a reference copied as it stood would make
    // both Probes point at one object.
    EXPECT_EQ(pa->m_Target.Get(), &lidA);
    EXPECT_EQ(pb->m_Target.Get(), &lidB);
    EXPECT_EQ(pa->m_Counter.Get(), lidA.GetComponent<Counter>());
    EXPECT_EQ(pb->m_Counter.Get(), lidB.GetComponent<Counter>());
    // Shared data stays shared.
    EXPECT_EQ(pa->m_Data, pb->m_Data);

    // World pose as asked, the child follows; under a parent too.
    EXPECT_TRUE(Near(a.GetTransform().Position(), {5, 0, 0}));
    // The lid sits 1 above its crate, and a turn about y doesn't move that offset, so (5, 0, 0)
    // leads to (5, 1, 0).
    EXPECT_TRUE(Near(lidA.GetTransform().Position(), {5, 1, 0}));
    EXPECT_EQ(b.Parent(), &holder);
    EXPECT_TRUE(Near(b.GetTransform().Position(), {-5, 0, 0}));
    EXPECT_TRUE(Near(lidB.GetTransform().Position(), {-5, 1, 0}));

    // Changing one copy leaves the other alone; wiring reaches the copy's own lid.
    pa->m_Speed = 99.0f;
    pa->m_OnPoke.Invoke();
    // Still the template's speed, although the first copy now holds 99.
    EXPECT_FLOAT_EQ(pb->m_Speed, 2.5f);
    EXPECT_EQ(lidA.GetComponent<Counter>()->m_Hits, 1);
    EXPECT_EQ(lidB.GetComponent<Counter>()->m_Hits, 0);
    EXPECT_TRUE(a.CompareTag("Enemy"));
    EXPECT_EQ(a.Layer(), 9);

    // Each copy woke up at once, fully wired.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Awake crate target=Lid counter=set", "OnEnable crate",
                                                 "Awake crate target=Lid counter=set", "OnEnable crate"}));
    // Removes the first copy and lets a frame pass. The second copy's target would be lost if it
    // had depended on the first one's lid.
    ctx.World().Destroy(a);
    ctx.Step();
    EXPECT_EQ(pb->m_Target.Get(), &lidB);
}

TEST(Template, ScenePlacesTemplatesWithOverrides) {
    DataTestContext ctx;
    // Two id spaces meet here. A plain "ref" is a scene id, whereas "object" is an id within the
    // template, so {"ref": 2, "object": 2} means the lid of placement 2. An override without
    // "object" applies to the template's root.
    const SceneInstance scene = SceneData::FromString(R"({
      "objects": [
        {"id": 1, "name": "Goal", "components": [{"type": "Counter"}]},
        {"id": 2, "template": "Crate", "name": "Red Crate", "position": [3, 0, 0], "parent": 1,
         "overrides": [
           {"component": "Probe", "m_Label": "red", "m_Speed": 7, "m_Counter": {"ref": 1, "component": "Counter"},
            "m_OnPoke": [{"ref": 1, "component": "Counter", "method": "Add", "arg": 3}]},
           {"object": 2, "name": "Red Lid", "position": [0, 2, 0]},
           {"object": 2, "component": "Counter", "m_Hits": 4}
         ]},
        {"id": 3, "template": "Crate", "active": false},
        {"id": 4, "name": "Watcher", "components": [
           {"type": "Probe", "m_Label": "watcher", "m_Target": {"ref": 2, "object": 2},
            "m_Buddy": {"ref": 2}, "m_Counter": {"ref": 3, "object": 2}}]}
      ]
    })", "scenes/Placed.json")->Create(ctx.World());

    SceneObject& red = *scene.Find(2);
    SceneObject& plain = *scene.Find(3);
    auto* redProbe = red.GetComponent<Probe>();
    EXPECT_EQ(red.Name(), "Red Crate");
    EXPECT_EQ(red.Parent(), scene.Find(1));
    EXPECT_TRUE(Near(red.GetTransform().LocalPosition(), {3, 0, 0}));
    EXPECT_EQ(redProbe->m_Label, "red");
    EXPECT_FLOAT_EQ(redProbe->m_Speed, 7.0f);
    // An override's reference points into the scene; untouched fields keep the template's.
    EXPECT_EQ(redProbe->m_Counter.Get(), scene.Find(1)->GetComponent<Counter>());
    // The overrides don't mention m_Target, so it still follows the template to this copy's lid,
    // even though m_Counter beside it now points into the scene.
    EXPECT_EQ(redProbe->m_Target.Get(), red.Child(0));
    EXPECT_EQ(red.Child(0)->Name(), "Red Lid");
    EXPECT_TRUE(Near(red.Child(0)->GetTransform().LocalPosition(), {0, 2, 0}));
    EXPECT_EQ(red.Child(0)->GetComponent<Counter>()->m_Hits, 4);
    redProbe->m_OnPoke.Invoke();  // rewired to the scene's counter only
    // One Add with argument 3 takes the goal's counter from 0 to 3. The lid staying at 4 shows
    // that an overridden event replaces the template's listeners and doesn't append to them.
    EXPECT_EQ(scene.Find(1)->GetComponent<Counter>()->m_Hits, 3);
    EXPECT_EQ(red.Child(0)->GetComponent<Counter>()->m_Hits, 4);

    // The other copy keeps the template's values.
    auto* plainProbe = plain.GetComponent<Probe>();
    EXPECT_EQ(plain.Name(), "Crate");
    EXPECT_EQ(plainProbe->m_Label, "crate");
    EXPECT_EQ(plainProbe->m_Counter.Get(), plain.Child(0)->GetComponent<Counter>());
    EXPECT_EQ(plain.Child(0)->GetComponent<Counter>()->m_Hits, 0);
    // Being inactive doesn't hide a placement from references; the watcher's counter is found
    // inside this one.
    EXPECT_FALSE(plain.ActiveSelf());

    // Scene objects reach into a placement by the template's own ids.
    auto* watcher = scene.Find(4)->GetComponent<Probe>();
    EXPECT_EQ(watcher->m_Target.Get(), red.Child(0));
    // Only the placement is named, so the field's type selects the Probe on its root object.
    EXPECT_EQ(watcher->m_Buddy.Get(), redProbe);
    EXPECT_EQ(watcher->m_Counter.Get(), plain.Child(0)->GetComponent<Counter>());
}

TEST(Template, NamedResourcesLoadAssetsAndTemplatesAndReportMissingOnes) {
    DataTestContext ctx;
    auto* config = Resources::Load<TestItem>("TestConfig");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->m_Title, "Config");
    // A repeated load hands back the same object.
    EXPECT_EQ(Resources::Load<TestItem>("TestConfig"), config);

    Template* crate = Resources::Load<Template>("TestCrate");
    ASSERT_NE(crate, nullptr);
    // This form is given the world and no pose, unlike the free Instantiate used in the first
    // test.
    SceneObject& copy = crate->Instantiate(ctx.World());
    EXPECT_EQ(copy.Name(), "Resource Crate");
    EXPECT_EQ(copy.GetComponent<Counter>()->m_Hits, 7);

    // A missing file yields null and a log line, not an exception, so callers have to check the
    // result.
    EXPECT_EQ(Resources::Load<TestItem>("AdsConfig"), nullptr);
    EXPECT_TRUE(ctx.Log().Contains("Resources.Load(\"AdsConfig\"): resources/AdsConfig.json: file not found"));
    // The resource exists, as the load above proved, but it is of the other kind. That also gives
    // null, with a message of its own.
    EXPECT_EQ(Resources::Load<TestItem>("TestCrate"), nullptr);
    EXPECT_TRUE(ctx.Log().Contains("Resources.Load(\"TestCrate\"): the resource is a template, not a data asset"));
}
