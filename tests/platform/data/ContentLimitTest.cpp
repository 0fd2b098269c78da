// Values that parse but could not work in the game: each stops validation with one line
// naming file, object, component, field and what is allowed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/ContentValidator.h"
#include "support/SceneTestContext.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// One content folder in miniature: a project file plus one file under test. Rows that give four
// values get the default project text from the last member.
struct LimitCase {
    const char* name;
    const char* file;     // path inside the content folder
    const char* content;  // its text
    const char* error;    // the one line the validator reports
    // Sets no worldBound, so rows using it are held to the ±10000 m seen in their messages. A row
    // with its own project text must still list the Main scene, because that is the scene file
    // written for it.
    const char* project = R"({"scenes": [{"name": "Main", "path": "Main"}]})";
};

// A valid scene without objects, so it adds no error of its own when the fault under test is in an
// asset or in the project file.
const char* const kEmptyScene = R"({"objects": []})";

// The numbers are picked to hit one particular check. 4294967297 is 2^32 + 1 and would become 1 if
// cut to 32 bits, so it has to be refused before narrowing. A size of -4e38 breaks both the float
// range and the world bound, and the float message is the one expected. Position 150 would pass
// under the usual 10000 and fails only because that row's project sets 100.
const LimitCase kCases[] = {
    {"wall far outside the world", "scenes/Main.json",
     R"({"objects": [{"id": 1, "name": "Wall", "position": [1e9, 0, 0]}]})",
     "scenes/Main.json: object 1, field position: x = 1000000000 is outside the world: positions lie within ±10000 m "
     "(project worldBound)"},
    {"scale past the world", "scenes/Main.json", R"({"objects": [{"id": 1, "scale": [1, -20000, 1]}]})",
     "scenes/Main.json: object 1, field scale: y = -20000 is outside the world: sizes lie within ±10000 m (project "
     "worldBound)"},
    {"box larger than the world", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "BoxCollider", "m_Size": [1, 1e7, 1]}]}]})",
     "scenes/Main.json: object 1, component BoxCollider, field m_Size: y = 10000000 is outside the world: sizes lie "
     "within ±10000 m (project worldBound)"},
    {"collider centre outside the world", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "SphereCollider", "m_Center": [0, 0, -1e5]}]}]})",
     "scenes/Main.json: object 1, component SphereCollider, field m_Center: z = -100000 is outside the world: "
     "positions lie within ±10000 m (project worldBound)"},
    {"capsule taller than the world", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "CapsuleCollider", "m_Height": 3e4}]}]})",
     "scenes/Main.json: object 1, component CapsuleCollider, field m_Height: 30000 is outside the world: sizes lie "
     "within ±10000 m (project worldBound)"},
    {"agent wider than the world", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "NavMeshAgent", "m_Radius": 1e5}]}]})",
     "scenes/Main.json: object 1, component NavMeshAgent, field m_Radius: 100000 is outside the world: sizes lie "
     "within ±10000 m (project worldBound)"},
    {"bake grid of no cells", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "NavMeshSurface", "m_MaxCellsPerSide": 0}]}]})",
     "scenes/Main.json: object 1, component NavMeshSurface, field m_MaxCellsPerSide: 0 is outside the allowed range "
     "1 to 16384"},
    {"a smaller world of the project's choosing", "scenes/Main.json",
     R"({"objects": [{"id": 1, "position": [0, 0, 150]}]})",
     "scenes/Main.json: object 1, field position: z = 150 is outside the world: positions lie within ±100 m (project "
     "worldBound)",
     R"({"scenes": [{"name": "Main", "path": "Main"}], "worldBound": 100})"},
    {"negative friction", "assets/physics/Ice.json", R"({"type": "PhysicMaterial", "m_DynamicFriction": -1e30})",
     "assets/physics/Ice.json: asset type PhysicMaterial, field m_DynamicFriction: -1e+30 is below the allowed "
     "minimum 0"},
    {"negative static friction", "assets/physics/Ice.json", R"({"type": "PhysicMaterial", "m_StaticFriction": -0.5})",
     "assets/physics/Ice.json: asset type PhysicMaterial, field m_StaticFriction: -0.5 is below the allowed minimum 0"},
    {"bounciness above one", "assets/physics/Ball.json", R"({"type": "PhysicMaterial", "m_Bounciness": 1.5})",
     "assets/physics/Ball.json: asset type PhysicMaterial, field m_Bounciness: 1.5 is outside the allowed range 0 to "
     "1"},
    {"whole number past the int range", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "CapsuleCollider", "m_Direction": 4294967297}]}]})",
     "scenes/Main.json: object 1, component CapsuleCollider, field m_Direction: 4294967297 is outside the "
     "whole-number range -2147483648 to 2147483647"},
    {"negative whole number past the int range", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "CapsuleCollider", "m_Direction": -2147483649}]}]})",
     "scenes/Main.json: object 1, component CapsuleCollider, field m_Direction: -2147483649 is outside the "
     "whole-number range -2147483648 to 2147483647"},
    {"float past the float range", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "Rigidbody", "m_Mass": 1e39}]}]})",
     "scenes/Main.json: object 1, component Rigidbody, field m_Mass: 1e+39 is not a finite number within "
     "±3.40282e+38"},
    {"vector component past the float range", "scenes/Main.json",
     R"({"objects": [{"id": 1, "components": [{"type": "BoxCollider", "m_Size": [1, -4e38, 1]}]}]})",
     "scenes/Main.json: object 1, component BoxCollider, field m_Size: -4e+38 is not a finite number within "
     "±3.40282e+38"},
    {"world bound of the project not positive", "scenes/Main.json", kEmptyScene,
     "project.json: field worldBound: the world bound must be more than 0",
     R"({"scenes": [{"name": "Main", "path": "Main"}], "worldBound": -1})"},
};

// Builds the folder for one row and returns its path. The process id keeps test processes running
// at the same time apart, and the index keeps rows within one process apart. The caller removes
// the shared parent folder when its loop is done.
fs::path MakeFolder(const LimitCase& c, int index) {
    const fs::path dir = fs::temp_directory_path() / ("content-limit-" + std::to_string(::getpid())) / std::to_string(index);
    // Clears what an earlier run with the same process id may have left; a stray file would be
    // validated too and could add errors.
    fs::remove_all(dir);
    // Also creates the row's folder itself, so it has to come before project.json is written.
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "project.json") << c.project;
    // The project lists the Main scene, so a row about an asset still needs that scene on disk or
    // a missing-file error would join the expected one. The std::string makes this a comparison of
    // text, not of pointers.
    if (std::string(c.file) != "scenes/Main.json") std::ofstream(dir / "scenes/Main.json") << kEmptyScene;
    // Needed for rows under assets/physics, whose folder does not exist yet; for a scene row it
    // changes nothing.
    fs::create_directories((dir / c.file).parent_path());
    std::ofstream(dir / c.file) << c.content;
    return dir;
}

}  // namespace

TEST(ContentLimits, EachValueOutsideItsLimitIsOneErrorLine) {
    int index = 0;
    for (const LimitCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so a row does not depend on the engine state left by the one
        // before.
        test::SceneTestContext ctx;
        const fs::path dir = MakeFolder(c, index++);
        const ContentValidator::Report report = ContentValidator::Validate(ctx.Engine(), dir);
        // Comparing whole lists checks the number of errors as well as the text: a second line
        // caused by the same bad value fails the row.
        EXPECT_EQ(report.errors, std::vector<std::string>{c.error});
    }
    // Removes the parent of all numbered folders at once. A failed expectation does not leave the
    // test early, so this is still reached after a mismatch.
    fs::remove_all(fs::temp_directory_path() / ("content-limit-" + std::to_string(::getpid())));
}

TEST(ContentLimits, ValuesAtTheLimitsPass) {
    // The limits are inclusive: 10000 and -10000 pass as positions, as do friction 0 and
    // bounciness 1. The mass 3.4e38 lies just under the float maximum of about 3.40282e38. The
    // error member stays empty and is not read, since the loop expects no errors at all.
    const LimitCase ok[] = {
        {"at the world's edge", "scenes/Main.json",
         R"({"objects": [{"id": 1, "position": [10000, -10000, 0], "scale": [-10000, 1, 1],
             "components": [{"type": "BoxCollider", "m_Size": [10000, 1, 1]}]}]})", ""},
        {"friction and bounciness at their ends", "assets/physics/Edge.json",
         R"({"type": "PhysicMaterial", "m_DynamicFriction": 0, "m_StaticFriction": 1e6, "m_Bounciness": 1})", ""},
        {"the int range's ends", "scenes/Main.json",
         R"({"objects": [{"id": 1, "components": [{"type": "Rigidbody", "m_Mass": 3.4e38}]}]})", ""},
    };
    // Starts well above the indices of the other test, so the two use different folders even
    // within one process.
    int index = 100;
    for (const LimitCase& c : ok) {
        SCOPED_TRACE(c.name);
        test::SceneTestContext ctx;
        EXPECT_EQ(ContentValidator::Validate(ctx.Engine(), MakeFolder(c, index++)).errors, std::vector<std::string>{});
    }
    fs::remove_all(fs::temp_directory_path() / ("content-limit-" + std::to_string(::getpid())));
}

// Validates the real content folder in place, without copying or changing it, so a limit that is
// tightened too far shows up here against actual values.
TEST(ContentLimits, TheGamesOwnContentPasses) {
    test::SceneTestContext ctx;
    const ContentValidator::Report report = ContentValidator::Validate(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
    EXPECT_EQ(report.errors, std::vector<std::string>{});
    // Guards against passing on a wrong or nearly empty folder, where no errors would prove
    // little. Being a lower bound, it lets content grow without an edit here.
    EXPECT_GT(report.filesChecked, 10);
}
