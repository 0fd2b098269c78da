/*
 * Feeds faulty scenes, templates, assets and project settings to the content loaders and compares
 * the complete error text, so a change in wording, path or position counts as a failure. A table
 * pairs each faulty scene text with its one message, and a helper turns the thrown DataError into
 * a string that can be compared. Scenes in the table resolve their templates and assets in one
 * shared folder, which is filled on first use. The last test runs the validator over whole folders
 * instead, where errors are collected into a list rather than ending at the first.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "DataTestTypes.h"
#include "platform/core/DataError.h"
#include "platform/engine/ContentValidator.h"
#include "platform/data/ProjectSettingsLoader.h"
#include "platform/data/SceneData.h"
#include "platform/data/Template.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/World.h"

using namespace platform;
using namespace datatest;

namespace {

// Creates the missing parent folders first, because an ofstream cannot create a directory. An
// existing file is truncated and replaced, which the validator test relies on to swap good fixture
// files for faulty ones.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read straight afterwards.
    std::ofstream(file) << text;
}

/// The fixtures plus a few broken files that good scenes may point at.
const std::filesystem::path& BrokenContent() {
    // A function-local static runs this lambda once, on the first call, and later calls return the
    // same path. All table cases therefore share one folder, so a case must not change files in
    // it.
    static const std::filesystem::path dir = [] {
        auto d = CopyOfFixtures("broken");
        // The scene that names this asset is itself correct. The fault sits one file further down,
        // so the expected message has to chain the scene's field, the asset's path and the asset's
        // own field.
        Write(d / "assets/broken/Heavy.json", R"({"type": "TestItem", "m_Weight": "heavy"})");
        Write(d / "templates/TwoRoots.json", R"({"objects": [{"id": 1}, {"id": 2}]})");
        // The template's only object places the same template again. Loading it from a scene gives
        // the chain scene object 1, Loop.json, its object 1, Loop.json again, and the second entry
        // is where loading is refused.
        Write(d / "templates/Loop.json", R"({"objects": [{"id": 1, "template": "Loop"}]})");
        return d;
    }();
    return dir;
}

// Returns the message of the DataError that loading throws. Another exception type is not caught
// here and would fail the running test through the test framework.
std::string LoadError(const std::string& json) {
    try {
        // The second argument is the label that begins each message in the table; no file of that
        // name is written. The third is the root under which the named templates and assets are
        // looked up. The loaded result is dropped, since only the failure matters.
        SceneData::FromString(json, "scenes/Broken.json", BrokenContent());
    } catch (const DataError& e) {
        return e.what();
    }
    // A text that no table entry expects, so input that loads by mistake shows up as a readable
    // mismatch.
    return "(loaded without an error)";
}

// One row of the table: the pointers refer to string literals, which live as long as the program,
// so nothing here owns memory.
struct BrokenCase {
    const char* name;
    // Whitespace and line breaks in this text matter wherever the expected message gives a line,
    // column or byte; reformatting such a row shifts those numbers.
    const char* json;
    // Compared whole against a std::string, so the characters are compared and not the pointers.
    const char* error;
};

const BrokenCase kCases[] = {
    {"malformed", "{\"objects\": [\n  {\"id\": 1,, \"name\": \"A\"}\n]}",
     "scenes/Broken.json: malformed JSON at line 2, column 12 (byte 26): syntax error while parsing object key - "
     "unexpected ','; expected string literal"},
    {"truncated", "{\"objects\": [", "scenes/Broken.json: malformed JSON at line 1, column 14 (byte 14): syntax error "
                                     "while parsing value - unexpected end of input; expected '[', '{', or a literal"},
    {"duplicate key in a component",
     "{\"objects\": [{\"id\": 4, \"components\": [\n  {\"type\": \"Probe\", \"m_Speed\": 1, \"m_Speed\": 2}]}]}",
     "scenes/Broken.json: object 4, component Probe: duplicate key \"m_Speed\" at line 2, column 35 (byte 74)"},
    {"duplicate key of an object", R"({"objects": [{"id": 4, "name": "A", "name": "B"}]})",
     "scenes/Broken.json: object 4: duplicate key \"name\" at line 1, column 37 (byte 37)"},
    {"unknown component type", R"({"objects": [{"id": 3, "components": [{"type": "Nope"}]}]})",
     "scenes/Broken.json: object 3: unknown component type \"Nope\""},
    {"asset type as a component", R"({"objects": [{"id": 3, "components": [{"type": "TestItem"}]}]})",
     "scenes/Broken.json: object 3: \"TestItem\" is a data asset type, not a component"},
    {"unknown field", R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Sped": 2}]}]})",
     "scenes/Broken.json: object 3, component Probe: unknown field \"m_Sped\""},
    {"unknown object key", R"({"objects": [{"id": 3, "postion": [0, 0, 0]}]})",
     "scenes/Broken.json: object 3: unknown key \"postion\""},
    {"wrong value type", R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Offset": 4}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_Offset: expected [x, y, z], got number 4"},
    {"wrong type inside a list", R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Steps": [1, "x"]}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_Steps[1]: expected a whole number, got string \"x\""},
    {"unknown enum value", R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Mood": "Sad"}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_Mood: unknown value \"Sad\" (expected one of: Calm, Angry)"},
    {"dangling reference", R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Target": {"ref": 99}}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_Target: no object with id 99 in this file"},
    {"reference to a missing component",
     R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Counter": {"ref": 3}}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_Counter: object \"GameObject\" has no component of this "
     "field's type"},
    {"named component the object lacks",
     R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Counter": {"ref": 3, "component": "Counter"}}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_Counter: object 3 has no component Counter"},
    {"not a reference", R"({"objects": [{"id": 3, "components": [{"type": "Probe", "m_Target": 3}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_Target: expected a reference {\"ref\": id}, got 3"},
    {"listener method unknown",
     R"({"objects": [{"id": 3, "components": [{"type": "Counter"}, {"type": "Probe", "m_OnPoke": [{"ref": 3, "component": "Counter", "method": "Hitt"}]}]}]})",
     "scenes/Broken.json: object 3, component Probe, field m_OnPoke[0]: \"Counter\" has no method \"Hitt\" callable "
     "from data"},
    {"duplicate id", R"({"objects": [{"id": 1}, {"id": 2}, {"id": 1}]})",
     "scenes/Broken.json: object 1: duplicate id (objects[0] and objects[2])"},
    {"missing id", R"({"objects": [{"name": "A"}]})", "scenes/Broken.json: objects[0]: needs an \"id\" (a whole number)"},
    {"unknown parent", R"({"objects": [{"id": 1, "parent": 5}]})",
     "scenes/Broken.json: object 1, field parent: no object with id 5 in this file"},
    {"parent loop", R"({"objects": [{"id": 1, "parent": 2}, {"id": 2, "parent": 1}]})",
     "scenes/Broken.json: object 1: its parents loop back to it"},
    {"keep-alive child", R"({"objects": [{"id": 1}, {"id": 2, "parent": 1, "keepAlive": true}]})",
     "scenes/Broken.json: object 2: keepAlive applies to root objects only"},
    {"unknown tag", R"({"objects": [{"id": 1, "tag": "Boss"}]})",
     "scenes/Broken.json: object 1, field tag: unknown tag \"Boss\" (project tags: Untagged, MainCamera, Player, Enemy)"},
    {"unknown layer", R"({"objects": [{"id": 1, "layer": "Lava"}]})",
     "scenes/Broken.json: object 1, field layer: unknown layer \"Lava\""},
    {"enabled on a component without the switch", R"({"objects": [{"id": 1, "components": [{"type": "Counter", "enabled": false}]}]})",
     "scenes/Broken.json: object 1, component Counter, field enabled: this component has no enabled switch"},
    {"missing asset", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "m_Data": {"asset": "items/Plum"}}]}]})",
     "scenes/Broken.json: object 1, component Probe, field m_Data: assets/items/Plum.json: file not found"},
    {"asset path leaving the folder",
     R"({"objects": [{"id": 1, "components": [{"type": "Probe", "m_Data": {"asset": "../project"}}]}]})",
     "scenes/Broken.json: object 1, component Probe, field m_Data: \"../project\" is not a path inside assets/"},
    {"broken asset", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "m_Data": {"asset": "broken/Heavy"}}]}]})",
     "scenes/Broken.json: object 1, component Probe, field m_Data: assets/broken/Heavy.json: asset type TestItem, field "
     "m_Weight: expected a number, got string \"heavy\""},
    {"missing template", R"({"objects": [{"id": 1, "template": "Barrel"}]})",
     "scenes/Broken.json: object 1: templates/Barrel.json: file not found"},
    {"template with two roots", R"({"objects": [{"id": 1, "template": "TwoRoots"}]})",
     "scenes/Broken.json: object 1: templates/TwoRoots.json: a template needs exactly one root object, found 2"},
    {"template placing itself", R"({"objects": [{"id": 1, "template": "Loop"}]})",
     "scenes/Broken.json: object 1: templates/Loop.json: object 1: templates/Loop.json: loads itself (through a "
     "template placement or a reference)"},
    {"override of an unknown field",
     R"({"objects": [{"id": 1, "template": "Crate", "overrides": [{"component": "Probe", "m_Sped": 1}]}]})",
     "scenes/Broken.json: object 1, field overrides[0]: unknown field \"m_Sped\" of Probe"},
    {"override of a missing template object",
     R"({"objects": [{"id": 1, "template": "Crate", "overrides": [{"object": 9, "name": "X"}]}]})",
     "scenes/Broken.json: object 1, field overrides[0]: templates/Crate.json has no object with id 9"},
    {"override with a bad value",
     R"({"objects": [{"id": 1, "template": "Crate", "overrides": [{"object": 2, "component": "Counter", "m_Hits": 1.5}]}]})",
     "scenes/Broken.json: object 1, template object 2, component Counter, field m_Hits: expected a whole number, got "
     "number 1.5"},
    {"components on a placement", R"({"objects": [{"id": 1, "template": "Crate", "components": []}]})",
     "scenes/Broken.json: object 1: a template placement takes no components; change the template's through "
     "\"overrides\""},
    {"no object list", R"({"things": []})", "scenes/Broken.json: expected {\"objects\": [...]}"},
};

}  // namespace

TEST(BrokenContent, EachBrokenFileStopsWithOneExactError) {
    DataTestContext ctx;
    // Put into the world before any load, so the check after the loop can tell an untouched world
    // from one that was emptied or added to.
    SceneObject& survivor = ctx.World().CreateObject("Survivor");
    for (const BrokenCase& c : kCases) {
        // Adds the row's name to any failure below, since all rows share the same assertion line.
        SCOPED_TRACE(c.name);
        // A mismatch is recorded without ending the test, so one run reports all rows that differ.
        EXPECT_EQ(LoadError(c.json), c.error);
    }
    // Nothing of any broken file reached the running scene, and no hook ran.
    EXPECT_EQ(ctx.World().Objects(), (std::vector<SceneObject*>{&survivor}));
    EXPECT_TRUE(Calls().empty());
}

// Covers the entry points that the table does not call directly: loading a scene from disk,
// parsing a template on its own and parsing project settings.
TEST(BrokenContent, MissingFilesAndBrokenTemplatesAndProjects) {
    DataTestContext ctx;
    // Takes any callable, so loaders with different signatures share one catch. The explicit
    // return type is needed because the two returns, a char pointer and a literal, should both
    // become an owned string that outlives the exception.
    auto error = [](auto&& load) -> std::string {
        try {
            load();
        } catch (const DataError& e) {
            return e.what();
        }
        return "(no error)";
    };
    // The first argument is the real location and the second the name shown to the user, so the
    // message stays free of the machine's folder layout.
    EXPECT_EQ(error([] { SceneData::FromFile(FixtureDir() / "scenes/Nope.json", "scenes/Nope.json"); }),
              "scenes/Nope.json: file not found");
    // The smallest possible parent loop: object 1 names itself, where the table's loop needs two
    // objects.
    EXPECT_EQ(error([] { Template::FromString(R"({"objects": [{"id": 1, "parent": 1}]})", "templates/Self.json"); }),
              "templates/Self.json: object 1: its parents loop back to it");
    // Layer names are checked against the list in the same text. Only Default is declared, so the
    // second name of pair 0 is refused.
    EXPECT_EQ(error([] { ProjectSettingsLoader::Parse(R"({"layers": ["Default"], "ignoreCollisions": [["Default", "Lava"]]})"); }),
              "project.json: field ignoreCollisions[0]: unknown layer \"Lava\"");
    // The column is that of the repeated key's opening quote: the brace, the 15 characters of the
    // first quoted key, a colon, a space, 0.02, a comma and a space fill columns 1 to 24.
    EXPECT_EQ(error([] { ProjectSettingsLoader::Parse(R"({"fixedTimeStep": 0.02, "fixedTimeStep": 0.01})"); }),
              "project.json: duplicate key \"fixedTimeStep\" at line 1, column 25 (byte 25)");
    // One letter short of the accepted key "scenes"; it is reported rather than ignored, so a
    // typing slip cannot silently drop a setting.
    EXPECT_EQ(error([] { ProjectSettingsLoader::Parse(R"({"scene": []})"); }), "project.json: unknown key \"scene\"");
    // a key repeated deep inside names the path down to it
    EXPECT_EQ(error([] { ProjectSettingsLoader::Parse(R"({"scenes": [{"name": "A", "name": "B", "path": "a"}]})"); }),
              "project.json: field scenes[0]: duplicate key \"name\" at line 1, column 27 (byte 27)");
}

TEST(BrokenContent, ValidatorPassesGoodContentAndListsEveryErrorOfABrokenCopy) {
    DataTestContext ctx;
    // The unmodified fixtures must give an empty list first; otherwise errors found in the changed
    // copy could come from the fixtures themselves.
    const ContentValidator::Report good = ContentValidator::Validate(ctx.Engine(), FixtureDir());
    EXPECT_EQ(good.errors, std::vector<std::string>{});
    // An exact count, so adding or removing a checked fixture file means changing this number. It
    // also shows that the empty error list did not come from checking nothing.
    EXPECT_EQ(good.filesChecked, 8);

    // A separate folder from the one the table uses, so the files replaced and deleted below do
    // not affect those cases.
    const auto copy = CopyOfFixtures("validate");
    Write(copy / "scenes/Main.json", R"({"objects": [{"id": 1, "components": [{"type": "Probe", "m_Speed": "fast"}]}]})");
    Write(copy / "assets/items/Apple.json", R"({"type": "TestItem", "m_Colour": 1})");
    // The project settings still list this scene, so its absence is reported against project.json,
    // with the scene's display name, and not against the scene file.
    std::filesystem::remove(copy / "scenes/levels/Second.json");
    const ContentValidator::Report bad = ContentValidator::Validate(ctx.Engine(), copy);
    // Order counts: project, then scenes, templates and assets. Three edits give five lines
    // because the one bad field in Apple.json is reported for the file itself and again for each
    // file that refers to it, the Crate template and Pear.json. Checking goes on after an error,
    // so a fault in one file does not hide those in the next.
    EXPECT_EQ(bad.errors,
              (std::vector<std::string>{
                  "project.json: scene \"Second Level\": scenes/levels/Second.json: file not found",
                  "scenes/Main.json: object 1, component Probe, field m_Speed: expected a number, got string \"fast\"",
                  "templates/Crate.json: object 1, component Probe, field m_Data: assets/items/Apple.json: asset type "
                  "TestItem: unknown field \"m_Colour\"",
                  "assets/items/Apple.json: asset type TestItem: unknown field \"m_Colour\"",
                  "assets/items/Pear.json: asset type TestItem, field m_Next: assets/items/Apple.json: asset type TestItem: "
                  "unknown field \"m_Colour\"",
              }));
}
