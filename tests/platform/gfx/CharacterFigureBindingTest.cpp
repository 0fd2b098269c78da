/*
 * Checks that a JSON binding decides which animators count as character figures and which animator
 * parameter feeds each pose input. The tests pass a file to CharacterFigureBinding::Load, which
 * reports failure by returning false and filling an error string. On success, Drives tells whether
 * an animator's controller is the one named, and Read fills a CharacterPoseInput from the named
 * parameters. One test uses made-up names, one feeds bad files, and the last reads the game's own
 * binding.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/gfx/CharacterFigure.h"
#include "platform/gfx/CharacterFigureBinding.h"
#include "support/SceneTestContext.h"

using platform::AnimatorController;
using platform::AnimatorParameterType;
using platform::CharacterFigureBinding;
using platform::CharacterPoseInput;

namespace {

// The temporary stream is closed when its statement ends, so the returned path already holds the
// full text. An existing file of that name is overwritten.
std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path) << text;
    return path;
}

platform::AnimatorParameter Param(std::string name, AnimatorParameterType type) {
    platform::AnimatorParameter p;
    p.name = std::move(name);
    p.type = type;
    return p;
}

// A controller of another game's naming: the figure must follow the binding, not the
// names this game happens to use.
constexpr const char* kRobotBinding = R"({
  "controller": "animators/Robot",
  "parameters": {"speed": "Velocity", "carrying": "Loaded", "falling": "Tumbling", "introPose": "Entrance"}
})";

}  // namespace

TEST(CharacterFigureBinding, ReadsThePoseFromTheParametersItNames) {
    test::SceneTestContext ctx;
    CharacterFigureBinding binding;
    std::string error;
    ASSERT_TRUE(CharacterFigureBinding::Load(WriteFile("robot-figure.json", kRobotBinding), binding, error)) << error;

    AnimatorController robot;
    // Must equal the binding's "controller" entry, or Drives would answer false below.
    robot.SetAssetPath("animators/Robot");
    // "Speed" is a decoy next to the bound "Velocity". Code that looked for a built-in name would
    // read 9 where 3.5 is expected.
    robot.m_Parameters = {Param("Velocity", AnimatorParameterType::Float), Param("Loaded", AnimatorParameterType::Bool),
                          Param("Tumbling", AnimatorParameterType::Bool), Param("Entrance", AnimatorParameterType::Float),
                          Param("Speed", AnimatorParameterType::Float)};
    platform::AnimatorState idle;
    idle.name = "Idle";
    idle.length = 1.0f;
    idle.loop = true;
    robot.m_States = {idle};
    // Resolve returns an error text, empty on success, and is called once parameters and states
    // are filled in.
    ASSERT_EQ(robot.Resolve(), "");
    auto& animator = ctx.World().CreateObject("Robot").AddComponent<platform::Animator>();
    animator.SetController(&robot);
    animator.SetFloat("Velocity", 3.5f);
    animator.SetFloat("Speed", 9.0f);  // not named by the binding: never read
    animator.SetBool("Loaded", true);
    animator.SetFloat("Entrance", 2.0f);

    EXPECT_TRUE(binding.Drives(animator));
    CharacterPoseInput in;
    binding.Read(animator, in);
    EXPECT_FLOAT_EQ(in.speed, 3.5f);
    EXPECT_TRUE(in.carrying);
    // The bound "Tumbling" parameter exists but was never set, so it reads false.
    EXPECT_FALSE(in.falling);
    // The input is a whole number while the parameter is a float: 2.0 arrives as pose 2.
    EXPECT_EQ(in.introPose, 2);
    EXPECT_FLOAT_EQ(in.speedMultiplier, 0.0f) << "an input the binding leaves out reads as zero";
    EXPECT_FALSE(in.angry);

    AnimatorController other;
    // This is the path the game's own binding names, but the robot binding must still refuse it.
    other.SetAssetPath("animators/Character");
    other.m_States = {idle};
    ASSERT_EQ(other.Resolve(), "");
    auto& plain = ctx.World().CreateObject("Plain").AddComponent<platform::Animator>();
    plain.SetController(&other);
    EXPECT_FALSE(binding.Drives(plain)) << "only the named controller's animators are figures";
    EXPECT_FALSE(CharacterFigureBinding{}.Drives(animator)) << "without a binding nothing is a figure";
}

TEST(CharacterFigureBinding, BadFilesAreErrorsNamingTheFileAndTheEntry) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Each entry fails for a different reason: no controller, an input name that doesn't exist, a
    // parameter name that isn't a string, and text that isn't JSON. The third member is only a
    // fragment of the message, so the wording around it may change.
    const Case cases[] = {
        {"no-controller.json", R"({"parameters": {}})", "\"controller\" must name"},
        {"unknown-input.json", R"({"controller": "animators/Robot", "parameters": {"jump": "Jump"}})",
         "parameters: \"jump\" is not a pose input"},
        {"number-name.json", R"({"controller": "animators/Robot", "parameters": {"speed": 3}})",
         "parameters: \"speed\" must be an animator parameter's name"},
        {"not-json.json", "{controller", "not a JSON object"},
    };
    for (const Case& c : cases) {
        // Fresh objects for each case, so a message left by the previous one can't satisfy the
        // checks.
        CharacterFigureBinding binding;
        std::string error;
        const auto path = WriteFile(c.name, c.text);
        EXPECT_FALSE(CharacterFigureBinding::Load(path, binding, error)) << c.name;
        // The message has to carry the full path, so whoever reads it can tell which file to open.
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    CharacterFigureBinding binding;
    std::string error;
    // No test here writes this name, which makes it the unreadable-file case, as opposed to the
    // unparsable one above.
    EXPECT_FALSE(CharacterFigureBinding::Load(std::filesystem::path(testing::TempDir()) / "absent.json", binding, error));
    EXPECT_NE(error.find("absent.json: cannot be read"), std::string::npos) << error;
}

TEST(CharacterFigureBinding, TheGamesContentNamesItsCharacterController) {
    CharacterFigureBinding binding;
    std::string error;
    // Reads the game's content folder, not a temporary file, so renaming the controller or these
    // parameters there means changing the expectations below too.
    ASSERT_TRUE(CharacterFigureBinding::Load(std::filesystem::path(CARTBRAWL_SOURCE_CONTENT) / "render" / "CharacterFigure.json",
                                             binding, error))
        << error;
    EXPECT_EQ(binding.controller, "animators/Character");
    EXPECT_EQ(binding.falling, "IsFalling");
    EXPECT_EQ(binding.introPose, "IntroAnimation");
}
