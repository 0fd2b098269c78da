/*
 * Shared ground for the data-loading tests. Probe's hooks append to one process-wide log,
 * RegisterTypes tells the type registry which JSON keys, enum names and event methods map to which
 * members, and the DataTestContext constructor joins the two. That constructor registers the
 * types, empties the log and then loads the fixture folder, so entries left by an earlier test
 * don't reach the next one.
 */
#include "DataTestTypes.h"

#include <gtest/gtest.h>

#include "platform/engine/Content.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace datatest {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

void Probe::Awake() {
    // What Awake can see tells whether every field and reference was set before it.
    Calls().push_back("Awake " + m_Label + " target=" + (m_Target ? m_Target->Name() : "null") +
                      " counter=" + (m_Counter ? "set" : "null"));
}
void Probe::OnEnable() { Calls().push_back("OnEnable " + m_Label); }
void Probe::Start() { Calls().push_back("Start " + m_Label); }
void Probe::OnDisable() { Calls().push_back("OnDisable " + m_Label); }
void Probe::OnDestroy() { Calls().push_back("OnDestroy " + m_Label); }
void Probe::OnApplicationPause(bool paused) { Calls().push_back(std::string(paused ? "Pause " : "Resume ") + m_Label); }

void RegisterTypes() {
    auto& r = platform::TypeRegistry::Global();
    // The registry is process-wide while every DataTestContext calls this function, so the key
    // lets only the first call register and later calls return here.
    if (!r.Once("test.data")) return;
    r.Asset<TestItem>("TestItem")
        .Field("m_Title", &TestItem::m_Title)
        .Field("m_Weight", &TestItem::m_Weight)
        .Field("m_Next", &TestItem::m_Next)
        .Field("m_Spawn", &TestItem::m_Spawn);
    // Methods listed here can be named by event wiring in JSON. Hit takes nothing, while Add needs
    // an int, either a fixed "arg" or the event's own value.
    r.Component<Counter>("Counter").Field("m_Hits", &Counter::m_Hits).Method("Hit", &Counter::Hit).Method("Add", &Counter::Add);
    r.Component<Probe>("Probe")
        .Field("m_Label", &Probe::m_Label)
        .Field("m_Speed", &Probe::m_Speed)
        .Field("m_Count", &Probe::m_Count)
        .Field("m_Flag", &Probe::m_Flag)
        .Field("m_Offset", &Probe::m_Offset)
        .Field("m_Tint", &Probe::m_Tint)
        .Field("m_Turn", &Probe::m_Turn)
        .Enum("m_Mood", &Probe::m_Mood, {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}})
        .Field("m_Steps", &Probe::m_Steps)
        .Field("m_Target", &Probe::m_Target)
        .Field("m_Buddy", &Probe::m_Buddy)
        .Field("m_Counter", &Probe::m_Counter)
        .Field("m_Data", &Probe::m_Data)
        .Field("m_Spawn", &Probe::m_Spawn)
        .Field("m_OnPoke", &Probe::m_OnPoke)
        .Field("m_OnValue", &Probe::m_OnValue);
}

// Derived from the source path the compiler saw, so the source tree must be present when the tests
// run.
std::filesystem::path FixtureDir() { return std::filesystem::path(__FILE__).parent_path() / "fixtures"; }

std::filesystem::path CopyOfFixtures(const std::string& name) {
    const auto dir = std::filesystem::path(testing::TempDir()) / ("cartbrawl-data-" + name);
    // Clears what an earlier run left under the same name, so edits made to that copy can't carry
    // over. Two users of one name would share a folder.
    std::filesystem::remove_all(dir);
    std::filesystem::copy(FixtureDir(), dir, std::filesystem::copy_options::recursive);
    return dir;
}

DataTestContext::DataTestContext() {
    RegisterTypes();
    Calls().clear();
    platform::LoadContent(Engine(), FixtureDir());
}

}  // namespace datatest
