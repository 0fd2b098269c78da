// The crowd settings file: what it may say, how a bad one is reported, and that a mesh's
// agents steer by it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavigationTestScene.h"
#include "platform/core/DataError.h"
#include "platform/data/ContentDir.h"
#include "platform/navigation/CrowdSettings.h"
#include "platform/navigation/NavigationSystem.h"

using namespace platform;
using namespace navtest;

namespace {

// Writing through a temporary closes the file before the path is returned, so the loader never
// meets a half-written one. The name decides the file: reusing one replaces the earlier text.
std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path) << text;
    return path;
}

TEST(CrowdSettings, AFileSetsWhatItNamesAndLeavesTheRest) {
    CrowdSettings s;
    std::string error;
    ASSERT_TRUE(CrowdSettings::Load(WriteFile("crowd-ok.json", R"({"collisionQueryRadii": 6.5, "separationWeight": 0,
        "velocityBias": 0.25, "adaptiveDivisions": 7, "adaptiveRings": 3, "adaptiveDepth": 4})"),
                                    s, error))
        << error;
    EXPECT_FLOAT_EQ(s.collisionQueryRadii, 6.5f);
    // Zero is a legal weight that turns separation off, and it must not be mistaken for a missing
    // value.
    EXPECT_FLOAT_EQ(s.separationWeight, 0.0f);
    EXPECT_FLOAT_EQ(s.velocityBias, 0.25f);
    EXPECT_EQ(s.adaptiveDivisions, 7);
    EXPECT_EQ(s.adaptiveRings, 3);
    EXPECT_EQ(s.adaptiveDepth, 4);

    CrowdSettings partial;
    ASSERT_TRUE(CrowdSettings::Load(WriteFile("crowd-partial.json", R"({"adaptiveDepth": 1})"), partial, error)) << error;
    EXPECT_EQ(partial.adaptiveDepth, 1);
    // Compared with a fresh CrowdSettings instead of literals, so the defaults can be retuned
    // without breaking this test.
    EXPECT_FLOAT_EQ(partial.collisionQueryRadii, CrowdSettings{}.collisionQueryRadii);
    EXPECT_EQ(partial.adaptiveRings, CrowdSettings{}.adaptiveRings);
}

TEST(CrowdSettings, BadFilesAreErrorsNamingTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Ranges and types are refused separately: 5.5 lies within 1 to 32 but is no whole number,
    // while 40 is whole but above 8. The text "2" is refused although it would parse as a number.
    const Case cases[] = {
        {"crowd-narrow.json", R"({"collisionQueryRadii": 0})", "\"collisionQueryRadii\" must be a number from 0.5 to 50"},
        {"crowd-text.json", R"({"separationWeight": "2"})", "\"separationWeight\" must be a number"},
        {"crowd-bias.json", R"({"velocityBias": 1.5})", "\"velocityBias\" must be a number from 0 to 1"},
        {"crowd-rings.json", R"({"adaptiveRings": 0})", "\"adaptiveRings\" must be a whole number from 1 to 4"},
        {"crowd-divisions.json", R"({"adaptiveDivisions": 5.5})", "\"adaptiveDivisions\" must be a whole number from 1 to 32"},
        {"crowd-depth.json", R"({"adaptiveDepth": 40})", "\"adaptiveDepth\" must be a whole number from 1 to 8"},
        {"crowd-unknown.json", R"({"adaptiveDepth": 2, "gridSize": 33})", "\"gridSize\" is not a crowd setting"},
        {"crowd-broken.json", "{\"adaptiveDepth\": ", "not a JSON object"},
    };
    for (const Case& c : cases) {
        CrowdSettings s;
        // No file below contains a depth of 3, so a changed value gives itself away. In the
        // "gridSize" case the depth of 2 is valid, which shows that one bad key keeps the entire
        // file from being applied.
        s.adaptiveDepth = 3;
        std::string error;
        const auto path = WriteFile(c.name, c.text);
        EXPECT_FALSE(CrowdSettings::Load(path, s, error)) << c.name;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(s.adaptiveDepth, 3) << c.name << ": a bad file leaves the settings as they were";
    }
    CrowdSettings s;
    std::string error;
    EXPECT_FALSE(CrowdSettings::Load(std::filesystem::path(testing::TempDir()) / "crowd-absent.json", s, error));
    EXPECT_NE(error.find("crowd-absent.json: cannot be read"), std::string::npos) << error;
}

// Asks only that the shipped file is accepted and pins no values, leaving them free for tuning.
TEST(CrowdSettings, TheGamesContentLoads) {
    CrowdSettings s;
    std::string error;
    EXPECT_TRUE(CrowdSettings::Load(std::filesystem::path(CARTBRAWL_SOURCE_CONTENT) / "navigation" / "CrowdSettings.json", s, error))
        << error;
}

TEST(CrowdSettings, ASceneLoadReadsTheContentFileAndABadOneFailsIt) {
    const std::filesystem::path content = std::filesystem::path(testing::TempDir()) / "crowd-content";
    std::filesystem::create_directories(content / "navigation");
    // The content directory is shared by the whole process, so it has to be put back for later
    // tests. A destructor does that even when the test leaves through an exception. Being declared
    // before ctx, it runs after ctx is torn down.
    struct RestoreContentDir {
        std::filesystem::path dir = ContentDir();
        ~RestoreContentDir() { SetContentDir(dir); }
    } restore;
    test::SceneTestContext ctx;
    NavigationSystem& navigation = *NavigationSystem::Find();
    // Switched only once ctx exists, because the temporary directory holds nothing but the crowd
    // file.
    SetContentDir(content);
    std::ofstream(content / "navigation" / "CrowdSettings.json") << R"({"collisionQueryRadii": 7})";
    // Called directly to run the load step without loading a scene; it reads the file anew each
    // time, which the second call relies on.
    navigation.OnSceneLoaded();
    EXPECT_FLOAT_EQ(navigation.Crowd().collisionQueryRadii, 7.0f);

    std::ofstream(content / "navigation" / "CrowdSettings.json") << R"({"collisionQueryRadii": -1})";
    try {
        navigation.OnSceneLoaded();
        // Reached only if nothing was thrown. Without it, silently accepting the bad file would
        // skip the catch block and its check.
        ADD_FAILURE() << "a bad crowd settings file was accepted";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("CrowdSettings.json: \"collisionQueryRadii\""), std::string::npos) << e.what();
    }
    // The 7 from the first load survives, so a failed load leaves neither the -1 nor the defaults
    // behind.
    EXPECT_FLOAT_EQ(navigation.Crowd().collisionQueryRadii, 7.0f);
}

TEST(CrowdSettings, AMeshBakedWithoutSeparationLetsAnAgentStopRightNextToAnother) {
    // Keeping away from a standing agent pushes a walker back from a point just in front of
    // it; with no separation it gets there.
    test::SceneTestContext ctx;
    CrowdSettings settings;
    settings.separationWeight = 0.0f;
    // Set before the arena is baked, since the agents steer by the settings their mesh was baked
    // with.
    NavigationSystem::Find()->SetCrowd(settings);
    BakeArena(ctx, Arena(false));
    NavMeshAgent& standing = MakeAgent(ctx, "standing", {0.0f, 0.0f, 0.0f}, 0.5f);
    ctx.Step(10);
    // Read back after ten steps instead of assuming the origin, so the distances below are
    // measured from where the agent really stands.
    const glm::vec3 spot = PositionOf(standing);
    NavMeshAgent& walker = MakeAgent(ctx, "walker", {spot.x - 5.0f, 0.0f, 0.0f}, 0.5f);
    // The walker starts 5 to the left and the goal lies 1.2 to the left, so it covers about 3.8
    // and ends up close to the standing agent.
    const glm::vec3 goal{spot.x - 1.2f, 0.0f, 0.0f};
    ASSERT_TRUE(walker.SetDestination(goal));
    ASSERT_TRUE(StepUntilArrived(ctx, walker, 10.0f)) << FlatDistance(PositionOf(walker), goal) << " m short";
    // Arriving within the limit is not enough: the walker must stop at the goal itself, with 0.01
    // of slack over the arrival tolerance.
    EXPECT_LE(FlatDistance(PositionOf(walker), goal), NavMeshAgent::kArrivalEpsilon + 0.01f);
}

}  // namespace
