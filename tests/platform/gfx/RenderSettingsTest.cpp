// The render settings file: what it may say, how a bad one is reported, and which sample
// count a renderer gets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/gfx/RenderSettings.h"

using platform::RenderSettings;

namespace {

// The temporary stream is destroyed at the end of its statement, which flushes and closes the
// file, so a Load that follows finds the whole text. An existing file of the same name is
// truncated, which lets the tests run repeatedly in one temp directory.
std::filesystem::path WriteFile(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(testing::TempDir()) / name;
    std::ofstream(path) << text;
    return path;
}

TEST(RenderSettings, SoftwareRenderersGetTheirOwnSampleCount) {
    RenderSettings s;
    std::string error;
    ASSERT_TRUE(RenderSettings::Load(
        WriteFile("render-ok.json", R"({"multisampling": 8, "softwareMultisampling": 2, "softwareRenderers": ["llvmpipe", "SwiftShader"]})"),
        s, error))
        << error;
    // This name contains neither "llvmpipe" nor "SwiftShader", so it gets the general count of 8.
    EXPECT_EQ(s.SamplesFor("Mali-G78"), 8);
    // A listed name only has to occur somewhere in the renderer string: "llvmpipe" starts this
    // one, while "SwiftShader" sits in the middle of the next. An exact comparison would give 8
    // for both.
    EXPECT_EQ(s.SamplesFor("llvmpipe (LLVM 15.0.6, 256 bits)"), 2);
    EXPECT_EQ(s.SamplesFor("ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)"), 2);
    EXPECT_EQ(s.SamplesFor("LLVMPIPE"), 2) << "names match whatever their case";

    RenderSettings partial;
    ASSERT_TRUE(RenderSettings::Load(WriteFile("render-partial.json", R"({"multisampling": 4})"), partial, error)) << error;
    EXPECT_EQ(partial.SamplesFor("llvmpipe"), 4) << "without a list of software renderers every renderer is treated alike";
    EXPECT_EQ(RenderSettings{}.SamplesFor("Adreno 740"), 0) << "without settings edges are drawn without multisampling";
}

TEST(RenderSettings, BadFilesAreErrorsNamingTheFileAndTheField) {
    struct Case {
        const char* name;
        const char* text;
        const char* expected;
    };
    // Each expected text is only a fragment of the message, searched for with find, so the wording
    // around it can change freely. The path is checked separately in the loop.
    const Case cases[] = {
        {"render-negative.json", R"({"multisampling": -2})", "\"multisampling\" must be a whole number of samples from 0 to 16"},
        {"render-fraction.json", R"({"softwareMultisampling": 1.5})", "\"softwareMultisampling\" must be a whole number"},
        {"render-huge.json", R"({"multisampling": 64})", "\"multisampling\" must be a whole number of samples from 0 to 16"},
        {"render-text.json", R"({"multisampling": "4"})", "\"multisampling\" must be a whole number"},
        {"render-list.json", R"({"softwareRenderers": "llvmpipe"})", "\"softwareRenderers\" must be a list of renderer names"},
        {"render-empty-name.json", R"({"softwareRenderers": ["llvmpipe", ""]})", "\"softwareRenderers\" must hold only non-empty names"},
        {"render-unknown.json", R"({"multisampling": 4, "antialias": true})", "\"antialias\" is not a render setting"},
        {"render-broken.json", "{\"multisampling\": ", "not a JSON object"},
    };
    for (const Case& c : cases) {
        RenderSettings s;
        // None of the files holds a 3, so any value that leaks out of a refused file shows up. The
        // "antialias" case matters most: its "multisampling" of 4 is valid by itself, yet must not
        // be applied when another key is refused.
        s.multisampling = 3;
        std::string error;
        const auto path = WriteFile(c.name, c.text);
        EXPECT_FALSE(RenderSettings::Load(path, s, error)) << c.name;
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(s.multisampling, 3) << c.name << ": a bad file leaves the settings as they were";
    }
    RenderSettings s;
    std::string error;
    // No test here writes this name, so the failure comes from opening the file, not from parsing
    // it.
    EXPECT_FALSE(RenderSettings::Load(std::filesystem::path(testing::TempDir()) / "render-absent.json", s, error));
    EXPECT_NE(error.find("render-absent.json: cannot be read"), std::string::npos) << error;
}

TEST(RenderSettings, TheGamesContentSmoothsEdgesWhereTheGpuDrawsThem) {
    RenderSettings s;
    std::string error;
    ASSERT_TRUE(RenderSettings::Load(std::filesystem::path(CARTBRAWL_SOURCE_CONTENT) / "render" / "RenderSettings.json", s, error)) << error;
    // A lower bound rather than an exact count, so the content may be tuned upwards, to 8 for
    // instance, without touching this test.
    EXPECT_GE(s.SamplesFor("Mali-G78"), 4);
    // Compared with the loaded field instead of a literal, so it holds for whatever software count
    // the content chooses.
    EXPECT_EQ(s.SamplesFor("llvmpipe (LLVM 15.0.6, 256 bits)"), s.softwareMultisampling);
}

}  // namespace
