/*
 * Drives scene changes through the static SceneManager interface on a fresh engine for each test.
 * LoadScene only files a request and a later Step carries it out, so the tests request, step, and
 * then compare object names, hook calls and log lines. They also cover project settings, a scene
 * that fails to build, static creators and application pause. Registered creators outlive the
 * engine and may add objects to later worlds, which is why names are filtered before comparison.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "DataTestTypes.h"
#include "platform/core/DataError.h"
#include "platform/engine/Content.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace datatest;

namespace {
/// The fixture scenes' objects in the world (the game's static creators add their own).
std::vector<std::string> Names(const World& world) {
    // Keeps world order and drops names not listed, so a new fixture object stays invisible to
    // these tests until it is added here.
    const std::vector<std::string> ours{"Manager", "Arena", "Crate A", "Lid", "Second Floor"};
    std::vector<std::string> out;
    for (SceneObject* o : world.Objects())
        if (std::find(ours.begin(), ours.end(), o->Name()) != ours.end()) out.push_back(o->Name());
    return out;
}
// At namespace scope because the creator stays registered after its test ends; a captured local
// would be gone by then.
int g_creatorRuns = 0;
}  // namespace

TEST(SceneManager, ProjectSettingsComeFromTheContent) {
    DataTestContext ctx;
    const ProjectSettings& s = ctx.Engine().Settings();
    EXPECT_FLOAT_EQ(s.fixedTimeStep, 0.025f);
    EXPECT_TRUE(s.developmentBuild);
    EXPECT_EQ(s.LayerIndex("Product"), 9);
    EXPECT_EQ(s.LayerName(2), "Ignore Raycast");
    // Checked in both directions, since a pair switched off in the settings must be off whichever
    // layer is asked first.
    EXPECT_FALSE(s.LayersCollide(s.LayerIndex("Player"), s.LayerIndex("Falling")));
    EXPECT_FALSE(s.LayersCollide(s.LayerIndex("Falling"), s.LayerIndex("Player")));
    EXPECT_FALSE(s.LayersCollide(9, 9));
    EXPECT_TRUE(s.LayersCollide(0, 8));
    EXPECT_EQ(s.tags, (std::vector<std::string>{"Untagged", "MainCamera", "Player", "Enemy"}));
}

TEST(SceneManager, LoadsByIndexAndByNameAtTheNextFrameKeepingKeepAliveObjects) {
    DataTestContext ctx;
    EXPECT_EQ(SceneManager::SceneCount(), 2);
    SceneManager::LoadScene(0);
    // The request alone creates nothing; objects appear during the Step below.
    EXPECT_TRUE(ctx.World().Objects().empty());
    ctx.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 0);
    EXPECT_EQ(Names(ctx.World()), (std::vector<std::string>{"Manager", "Arena", "Crate A", "Lid"}));
    SceneObject* manager = ctx.World().FindByName("Manager");
    EXPECT_EQ(ctx.World().FindByName("Crate A")->Parent(), ctx.World().FindByName("Arena"));

    Calls().clear();
    SceneManager::LoadScene("Second Level");
    // Zero frames leave the request pending, so the old scene is still the active one.
    ctx.Step(0);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    ctx.Step();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second Level");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_EQ(Names(ctx.World()), (std::vector<std::string>{"Manager", "Second Floor"}));
    // Same address, so the manager was carried over and not rebuilt from a file.
    EXPECT_EQ(ctx.World().FindByName("Manager"), manager);
    // The old scene is torn down before the new one wakes, and Start follows within the same Step.
    // The kept manager's Probe adds no entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnDisable crate", "OnDestroy crate", "Awake second target=null counter=null",
                                                 "OnEnable second", "Start second"}));

    // Unknown scenes are refused with a log line, and nothing changes.
    SceneManager::LoadScene("Level 99");
    // Index 7 is past the two scenes in the build. Both requests come before one Step, and each
    // must still leave its own log line.
    SceneManager::LoadScene(7);
    ctx.Step();
    EXPECT_TRUE(ctx.Log().Contains("scene \"Level 99\" is not in the build"));
    EXPECT_TRUE(ctx.Log().Contains("scene with build index 7 is not in the build"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Second Level");
}

TEST(SceneManager, ABrokenSceneLeavesTheRunningOneAsItWas) {
    DataTestContext ctx;
    const auto copy = CopyOfFixtures("broken-scene");
    // Works on a copy so the real fixtures stay intact. The temporary stream closes at the end of
    // this statement, which puts the whole text on disk before LoadContent runs.
    std::ofstream(copy / "scenes/levels/Second.json") << R"({"objects": [{"id": 1, "components": [{"type": "Nope"}]}]})";
    LoadContent(ctx.Engine(), copy);
    SceneManager::LoadScene(0);
    ctx.Step();
    // Holds the pointers themselves, so the later comparison notices rebuilt or reordered objects
    // as well as missing ones.
    const std::vector<SceneObject*> before = ctx.World().Objects();
    Calls().clear();
    SceneManager::LoadScene(1);
    try {
        // The build error leaves through Step, where the load happens, not through LoadScene.
        // Reaching the next line means nothing was thrown.
        ctx.Step();
        ADD_FAILURE() << "the broken scene loaded";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "scenes/levels/Second.json: object 1: unknown component type \"Nope\"");
    }
    EXPECT_EQ(ctx.World().Objects(), before);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Main");
    // An empty log shows that no running Probe was disabled or destroyed and that none of the new
    // scene's Probes woke before the failure.
    EXPECT_TRUE(Calls().empty());
}

TEST(SceneManager, StaticCreatorsRunOncePerEngineAfterItsFirstScene) {
    SceneManager::AddStaticCreator("test.data.creator", [] {
        ++g_creatorRuns;
        // The first scene is already there when creators run.
        Calls().push_back(World::Current().FindByName("Arena") ? "creator after Main" : "creator");
    });
    g_creatorRuns = 0;
    {
        DataTestContext ctx;
        SceneManager::LoadScene(0);
        ctx.Step();
        EXPECT_EQ(g_creatorRuns, 1);
        EXPECT_NE(std::find(Calls().begin(), Calls().end(), "creator after Main"), Calls().end());
        SceneManager::LoadScene(1);
        ctx.Step();
        SceneManager::LoadScene(0);
        // Returning to scene 0 is this engine's third load, and the creator must still have run
        // only once.
        ctx.Step(3);
        EXPECT_EQ(g_creatorRuns, 1);
    }
    DataTestContext next;
    // Frames alone don't trigger creators; a new engine waits for its first scene, then runs them
    // again and brings the count to 2.
    next.Step();
    EXPECT_EQ(g_creatorRuns, 1);  // no scene loaded yet
    SceneManager::LoadScene("Second Level");
    next.Step();
    EXPECT_EQ(g_creatorRuns, 2);
}

TEST(SceneManager, ApplicationPauseAndResumeReachLiveComponents) {
    DataTestContext ctx;
    SceneManager::LoadScene(0);
    ctx.Step();
    // Disabled before the log is cleared, so its OnDisable isn't recorded and only the manager's
    // Probe should hear the pause.
    ctx.World().FindByName("Crate A")->GetComponent<Probe>()->SetEnabled(false);
    Calls().clear();
    ctx.Engine().SetApplicationPaused(true);
    ctx.Engine().SetApplicationPaused(false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Pause manager", "Resume manager"}));
}
