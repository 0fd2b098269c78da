// Reading, writing and calling registered state by name, as outside tools do: every field
// kind's JSON form, properties with and without setters, static classes, references that
// outlive their targets, and the errors of each.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/scene/AuthoredEvent.h"
#include "platform/data/TypeRegistry.h"
#include "platform/inspect/Inspector.h"
#include "platform/scene/ObjectIds.h"
#include "platform/scene/ObjectPath.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"

namespace {

using nlohmann::json;

enum class Mood { Calm, Angry };

// Holds one field for each kind the registry is asked to handle, with starting values that the
// read test repeats literally. Changing a default here means changing the expected JSON there.
class Probe : public platform::Behaviour {
public:
    int m_Count = 3;
    // 0.1 has no exact binary form, so widening this float to double would give a visibly
    // different number. That makes it a real check of how floats are written out.
    float m_Speed = 0.1f;
    std::string m_Label = "x";
    glm::vec3 m_Offset{1, 2, 3};
    glm::vec4 m_Tint{1, 0, 0, 1};
    Mood m_Mood = Mood::Angry;
    platform::Ref<platform::SceneObject> m_Target;
    platform::Ref<Probe> m_Buddy;
    std::vector<int> m_Steps{1, 2};
    platform::AuthoredEvent<> OnPoke;

    int Score() const { return m_score; }
    void SetScore(int score) { m_score = score; }
    // Registered as a getter without a setter. It hands out a mutable reference, yet the property
    // must still be refused as read-only.
    int& Counter() { return m_score; }  // a getter that is not const
    void Poke() { ++pokes; }
    void Take(int) {}

    int m_score = 0;
    int pokes = 0;
    // Counts OnValidate calls, which tells field writes apart from property writes: the former
    // raise it, the latter don't.
    int validated = 0;
    void OnValidate() override { ++validated; }
};

// Has only static members, so its state can be reached without an object or a component.
struct Bank {
    static inline float s_coins = 5.0f;
    static float Coins() { return s_coins; }
    static void SetCoins(float coins) { s_coins = coins; }
};

class InspectorTest : public ::testing::Test {
protected:
    // The registry is filled here, after the inspector member was already built on it, so the
    // inspector has to see registrations made later. The scene is Root with the children Holder
    // and Target, and only Holder carries a Probe.
    InspectorTest() {
        registry.Component<Probe>("Probe")
            .Field("m_Count", &Probe::m_Count)
            .Field("m_Speed", &Probe::m_Speed)
            .Field("m_Label", &Probe::m_Label)
            .Field("m_Offset", &Probe::m_Offset)
            .Field("m_Tint", &Probe::m_Tint)
            .Enum("m_Mood", &Probe::m_Mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}})
            .Field("m_Target", &Probe::m_Target)
            .Field("m_Buddy", &Probe::m_Buddy)
            .Field("m_Steps", &Probe::m_Steps)
            .Field("OnPoke", &Probe::OnPoke)
            .Method("Poke", &Probe::Poke)
            .Method("Take", &Probe::Take)
            .Property("Score", &Probe::Score, &Probe::SetScore)
            .Property("Counter", &Probe::Counter)
            .Property("Doubled", [](const Probe& p) { return p.Score() * 2; });
        registry.Static<Bank>("Bank").Property("Coins", &Bank::Coins, &Bank::SetCoins).Property("Rich", [] {
            return Bank::Coins() > 100.0f;
        });
        root = &ctx.World().CreateObject("Root");
        holder = &ctx.World().CreateObject("Holder", root);
        target = &ctx.World().CreateObject("Target", root);
        probe = &holder->AddComponent<Probe>();
        // A static outlives the fixture, and one test leaves it at 250, so it is reset for each
        // test to keep them independent of their order.
        Bank::s_coins = 5.0f;
    }

    // Names the component by object and type name; the fourth slot, null here, is the one that
    // carries a static class.
    platform::InspectTarget OnProbe() const { return {holder, "Probe", nullptr, nullptr}; }
    // Uses EXPECT because a fatal ASSERT returns void and can't stand in a function with a result.
    // The check on the error text also matters for null values: an unset reference reads as null,
    // just like an untouched json, and only the empty error shows that the read succeeded.
    json Read(const std::string& field) const {
        json out;
        const std::string error = inspector.Get(OnProbe(), field, out);
        EXPECT_EQ(error, "") << field;
        return out;
    }
    // Returns the error text, which is empty when the write was accepted.
    std::string Write(const std::string& field, const json& value) const { return inspector.Set(OnProbe(), field, value); }

    // Members are built in declaration order, and the inspector takes both the registry and the
    // world of ctx, so it has to stay below them.
    test::SceneTestContext ctx;
    platform::TypeRegistry registry;
    platform::Inspector inspector{registry, ctx.World(), {}};
    platform::SceneObject* root = nullptr;
    platform::SceneObject* holder = nullptr;
    platform::SceneObject* target = nullptr;
    Probe* probe = nullptr;
};

TEST_F(InspectorTest, EveryFieldKindReadsAsItsAuthoredJson) {
    const std::pair<const char*, json> cases[] = {
        {"m_Count", 3},
        {"m_Speed", 0.1},  // the shortest form of the float, not 0.10000000149
        {"m_Label", "x"},
        {"m_Offset", json::array({1.0, 2.0, 3.0})},
        {"m_Tint", json::array({1.0, 0.0, 0.0, 1.0})},
        {"m_Mood", "Angry"},
        {"m_Target", nullptr},
        {"m_Steps", json::array({1, 2})},
        {"Score", 0},
        {"Doubled", 0},
        {"enabled", true},
    };
    for (const auto& [field, expected] : cases) EXPECT_EQ(Read(field), expected) << field;
    json out;
    // Registration alone does not make a field readable: OnPoke is known, so its message differs
    // from the one for a name that was never registered.
    EXPECT_EQ(inspector.Get(OnProbe(), "OnPoke", out), "Probe.OnPoke cannot be read (its type has no JSON form)");
    EXPECT_EQ(inspector.Get(OnProbe(), "m_Nope", out), "Probe has no field or property \"m_Nope\"");
}

TEST_F(InspectorTest, WritesGoThroughTheFieldDecodersAndSettersAndARefusedValueChangesNothing) {
    EXPECT_EQ(Write("m_Count", 9), "");
    EXPECT_EQ(probe->m_Count, 9);
    EXPECT_EQ(probe->validated, 1) << "a field written from outside is passed on";
    EXPECT_EQ(Write("m_Mood", "Calm"), "");
    EXPECT_EQ(probe->m_Mood, Mood::Calm);
    // A color may be written as hex text although it reads back as four numbers; without alpha
    // digits the alpha comes out as 1.
    EXPECT_EQ(Write("m_Tint", "#00FF00"), "");
    EXPECT_EQ(probe->m_Tint, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(Write("Score", 40), "");
    EXPECT_EQ(probe->Score(), 40);
    // Doubled has no storage of its own and is worked out at each read, so the Score of 40 just
    // written gives 80.
    EXPECT_EQ(Read("Doubled"), 80);
    EXPECT_EQ(Write("enabled", false), "");
    EXPECT_FALSE(probe->Enabled());

    // The doubled braces around "object" and "path" build a one-key JSON object, not a two-element
    // array. The m_Buddy case names an object that exists but carries no Probe, so finding the
    // object is not enough for a component reference.
    const std::pair<std::pair<const char*, json>, const char*> refused[] = {
        {{"m_Count", "many"}, "Probe.m_Count: expected a whole number, got string \"many\""},
        {{"m_Mood", "Sleepy"}, "Probe.m_Mood: unknown value \"Sleepy\" (expected one of: Calm, Angry)"},
        {{"m_Steps", json::array({7, "x"})}, "Probe.m_Steps[1]: expected a whole number, got string \"x\""},
        {{"Counter", 1}, "Probe.Counter is read-only"},
        {{"Score", 1.5}, "Probe.Score: expected a whole number, got number 1.5"},
        {{"m_Target", {{"object", 987654}}}, "Probe.m_Target: no object with id 987654"},
        {{"m_Target", {{"path", "Root/Nobody"}}}, "Probe.m_Target: no object at path \"Root/Nobody\""},
        {{"m_Buddy", {{"path", "Root/Target"}}}, "Probe.m_Buddy: object \"Target\" has no component of this field's type"},
        {{"enabled", "yes"}, "Probe.enabled: expected true or false, got \"yes\""},
    };
    for (const auto& [write, error] : refused) EXPECT_EQ(Write(write.first, write.second), error) << write.first;
    // The list refused at its second element still holds what it held.
    EXPECT_EQ(probe->m_Steps, (std::vector<int>{1, 2}));
    // Still the 9 accepted earlier, not the default 3, so the refused "many" neither changed nor
    // reset it.
    EXPECT_EQ(probe->m_Count, 9);
    // m_Count, m_Mood and m_Tint make three. Score goes through its setter and "enabled" is no
    // registered field, so neither adds to the count.
    EXPECT_EQ(probe->validated, 3) << "field writes only (two more above), none refused";
}

TEST_F(InspectorTest, AReferenceReadsAsTheObjectsIdAndPathAndAsNullOnceItIsGone) {
    ASSERT_EQ(Write("m_Target", {{"path", "Root/Target"}}), "");
    EXPECT_EQ(probe->m_Target.Get(), target);
    // Taken while the target is alive, because the pointer must not be dereferenced after the
    // object is destroyed; later checks use only the number.
    const std::int64_t id = platform::ObjectIds::IdOf(*target);
    EXPECT_EQ(Read("m_Target"), (json{{"object", id}, {"path", "Root/Target"}}));
    // The id is that of the object, yet the reference ends up on the Probe component found on it,
    // which here is the very probe being written.
    ASSERT_EQ(Write("m_Buddy", {{"object", platform::ObjectIds::IdOf(*holder)}}), "");
    EXPECT_EQ(probe->m_Buddy.Get(), probe);
    EXPECT_EQ(platform::ObjectIds::IdOf(*target), id);  // the same number every time

    ctx.World().Destroy(*target);
    ctx.Step();
    // Nothing wrote to m_Target in between; the reference itself notices that its object is gone.
    EXPECT_EQ(Read("m_Target"), nullptr);
    EXPECT_EQ(platform::ObjectIds::Find(id), nullptr);
    // A new object never takes a gone object's number.
    platform::SceneObject& next = ctx.World().CreateObject("Next");
    // Ids only grow, so a number kept by an outside tool can't come to mean a different object
    // later.
    EXPECT_GT(platform::ObjectIds::IdOf(next), id);
}

TEST_F(InspectorTest, StaticClassesReadAndWriteTheirStateWithoutAnObject) {
    const platform::TypeInfo* bank = nullptr;
    ASSERT_EQ(inspector.ResolveStatic("Bank", bank), "");
    // With no object and no type name, the resolved type in the last slot is what the inspector
    // works on.
    const platform::InspectTarget onBank{nullptr, "", nullptr, bank};
    json out;
    ASSERT_EQ(inspector.Get(onBank, "Coins", out), "");
    EXPECT_EQ(out, 5.0);
    EXPECT_EQ(inspector.Set(onBank, "Coins", 250), "");
    EXPECT_FLOAT_EQ(Bank::s_coins, 250.0f);
    ASSERT_EQ(inspector.Get(onBank, "Rich", out), "");
    // Rich is evaluated at the read: 250 is above 100, whereas the starting 5 would give false.
    EXPECT_EQ(out, true);
    EXPECT_EQ(inspector.Set(onBank, "Rich", false), "Bank.Rich is read-only");
    EXPECT_EQ(inspector.Call(onBank, "Coins"), "Bank is a static class; it has no methods to call");
    // Probe is registered, but as a component, and the static lookup does not accept it.
    EXPECT_EQ(inspector.ResolveStatic("Probe", bank), "unknown static class \"Probe\"");
}

TEST_F(InspectorTest, CallsMethodsWithoutAnArgumentOnly) {
    EXPECT_EQ(inspector.Call(OnProbe(), "Poke"), "");
    EXPECT_EQ(probe->pokes, 1);
    EXPECT_EQ(inspector.Call(OnProbe(), "Take"), "Probe.Take takes an argument; only methods without one can be called");
    EXPECT_EQ(inspector.Call(OnProbe(), "Fly"), "Probe has no method \"Fly\"");
    // Target exists and Poke is a real method, so the missing component is the only reason for
    // refusal.
    EXPECT_EQ(inspector.Call({target, "Probe", nullptr, nullptr}, "Poke"), "object \"Root/Target\" has no Probe component");
    // Still 1 after three refused calls, so none of them reached Poke.
    EXPECT_EQ(probe->pokes, 1);
}

TEST_F(InspectorTest, PathsNameObjectsFromTheRootAndFindEveryObjectOfARepeatedName) {
    platform::SceneObject& twin = ctx.World().CreateObject("Target", root);
    EXPECT_EQ(platform::ObjectPath::Of(twin), "Root/Target");
    // Both objects share one path, so the lookup returns a list, here in creation order. Whoever
    // needs a single object has to tell them apart by id.
    EXPECT_EQ(inspector.FindByPath("Root/Target"), (std::vector<platform::SceneObject*>{target, &twin}));
    EXPECT_EQ(inspector.FindByPath("Root/Holder"), (std::vector<platform::SceneObject*>{holder}));
    EXPECT_TRUE(inspector.FindByPath("Holder").empty());  // not a root
    // An empty path matches nothing rather than standing for the roots.
    EXPECT_TRUE(inspector.FindByPath("").empty());
    std::vector<platform::SceneObject*> withProbe;
    EXPECT_EQ(inspector.FindByComponent("Probe", withProbe), "");
    EXPECT_EQ(withProbe, (std::vector<platform::SceneObject*>{holder}));
    EXPECT_EQ(inspector.FindByComponent("Nope", withProbe), "unknown component type \"Nope\"");
    json described;
    inspector.Describe(*holder, described);
    // The whole object is compared, so adding a key to the description fails here until it is
    // listed too.
    EXPECT_EQ(described, (json{{"id", platform::ObjectIds::IdOf(*holder)},
                               {"name", "Holder"},
                               {"path", "Root/Holder"},
                               {"active", true},
                               {"active_in_hierarchy", true},
                               {"components", {"Probe"}}}));
}

}  // namespace
