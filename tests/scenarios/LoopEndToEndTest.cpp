// The whole loop as a player lives it, through the real program: start at the level
// select, menu, match, end screens, "PLAY AGAIN", the next level; then the program is
// started again on the same data folder and goes on where it stopped.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string Cartbrawl() { return std::string(CARTBRAWL_TEST_BINARY_DIR) + "/src/app/cartbrawl"; }

Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

void WriteJson(const fs::path& file, const Json& json) {
    std::ofstream out(file);
    out << json.dump(1);
}

/// A build of 13 scenes made of the wired levels: the level select, Level 1, the two-team
/// Level 2 standing in for levels 2 to 11, and a bonus level made from it that ends on the
/// bonus result.
fs::path MakeContent(const fs::path& dir) {
    const fs::path source = CARTBRAWL_SOURCE_CONTENT;
    fs::create_directories(dir / "scenes");
    for (const char* sub : {"assets", "templates", "resources"})
        if (fs::exists(source / sub)) fs::create_directory_symlink(source / sub, dir / sub);
    for (const char* scene : {"LevelSelect", "Level1", "Level2"})
        fs::copy_file(source / "scenes" / (std::string(scene) + ".json"), dir / "scenes" / (std::string(scene) + ".json"));

    Json bonus = ReadJson(source / "scenes" / "Level2.json");
    for (Json& object : bonus["objects"]) {
        if (object["id"] == 1)
            object["components"][0]["OnGameEnd"] = Json::parse(R"([
              {"ref": 100, "object": 600, "method": "SetActive", "arg": true},
              {"ref": 100, "object": 2, "method": "SetActive", "arg": false}])");
        if (object["id"] == 100)
            object["overrides"].push_back(Json::parse(
                R"({"object": 660, "component": "Button", "m_OnClick": [{"ref": 1, "component": "GameController", "method": "LoadLevelSelect"}]})"));
    }
    WriteJson(dir / "scenes" / "LevelBonus.json", bonus);

    Json project = ReadJson(source / "project.json");
    Json scenes = Json::array();
    scenes.push_back({{"name", "Level Select"}, {"path", "LevelSelect"}});
    scenes.push_back({{"name", "Level 1"}, {"path", "Level1"}});
    for (int i = 2; i <= 11; ++i) scenes.push_back({{"name", "Level " + std::to_string(i)}, {"path", "Level2"}});
    scenes.push_back({{"name", "Level Bonus"}, {"path", "LevelBonus"}});
    project["scenes"] = scenes;
    project.erase("developmentScenes");
    WriteJson(dir / "project.json", project);
    return dir;
}

/// Runs the program; the JSON lines it printed, one per match.
std::vector<Json> Play(const fs::path& content, const fs::path& data, int matches, int& status, int seed = 5) {
    const fs::path out = data.parent_path() / "stdout.txt";
    const std::string command = Cartbrawl() + " --headless --autoplay --seed " + std::to_string(seed) + " --matches " + std::to_string(matches) +
                                " --content " + content.string() + " --data-dir " + data.string() + " >" + out.string() +
                                " 2>" + (data.parent_path() / "stderr.txt").string();
    const int raw = std::system(command.c_str());
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::vector<Json> lines;
    std::ifstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line.front() == '{') lines.push_back(Json::parse(line));
    return lines;
}

int UpgradeLevels(const Json& prefs) {
    int sum = 0;
    for (const char* track : {"SpeedUpgrade", "CarryUpgrade", "IncomeUpgrade"})
        if (prefs["ints"].contains(track)) sum += prefs["ints"][track].get<int>();
    return sum;
}

TEST(LoopEndToEnd, MatchesFollowTheLevelOrderAndARestartGoesOnWithTheSameProgress) {
    ASSERT_TRUE(fs::exists(Cartbrawl())) << "build the cartbrawl target first";
    const fs::path root = fs::path(CARTBRAWL_TEST_BINARY_DIR) / "loop-e2e";
    fs::remove_all(root);
    const fs::path content = MakeContent(root / "content");
    const fs::path data = root / "data";

    int status = -1;
    const std::vector<Json> first = Play(content, data, 6, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(first.size(), 6u);
    const std::vector<int> firstLevels = {1, 2, 3, 4, 12, 5};
    float wallet = 0.0f;
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 1));
        EXPECT_EQ(first[i]["level"].get<int>(), firstLevels[i]);
        EXPECT_EQ(first[i]["games_played"].get<int>(), static_cast<int>(i) + 1);
        // Paid in, less what the menu bought before the match.
        const float paid = first[i]["paid"].get<float>();
        EXPECT_LE(first[i]["wallet"].get<float>(), wallet + paid + 0.01f);
        wallet = first[i]["wallet"].get<float>();
    }
    EXPECT_EQ(first[4]["scene"], "Level Bonus");
    EXPECT_TRUE(first[4]["win"].get<bool>());  // the bonus level is always won
    const Json saved = ReadJson(data / "prefs.json");
    EXPECT_EQ(saved["ints"]["GAMES_PLAYED"].get<int>(), 6);
    EXPECT_FLOAT_EQ(saved["floats"]["Wallet.MONEY"].get<float>(), wallet);
    const int upgrades = UpgradeLevels(saved);
    EXPECT_GT(upgrades, 0) << "the bot bought nothing with " << wallet;

    // Started again: the next level, the counter, the wallet and the upgrades go on.
    const std::vector<Json> second = Play(content, data, 3, status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(second.size(), 3u);
    const std::vector<int> secondLevels = {6, 7, 8};
    for (std::size_t i = 0; i < second.size(); ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 7));
        EXPECT_EQ(second[i]["level"].get<int>(), secondLevels[i]);
        EXPECT_EQ(second[i]["games_played"].get<int>(), static_cast<int>(i) + 7);
    }
    // The money of the first run is still there (a fresh wallet would hold just the payout).
    EXPECT_LE(second[0]["wallet"].get<float>(), wallet + second[0]["paid"].get<float>() + 0.01f);
    EXPECT_GT(second[0]["wallet"].get<float>(), second[0]["paid"].get<float>() + 0.5f);
    const Json after = ReadJson(data / "prefs.json");
    EXPECT_EQ(after["ints"]["GAMES_PLAYED"].get<int>(), 9);
    for (const char* track : {"SpeedUpgrade", "CarryUpgrade", "IncomeUpgrade"})
        EXPECT_GE(after["ints"].value(track, 0), saved["ints"].value(track, 0)) << track;
    EXPECT_GE(UpgradeLevels(after), upgrades);
    EXPECT_FLOAT_EQ(after["floats"]["Wallet.MONEY"].get<float>(), second.back()["wallet"].get<float>());
}

}  // namespace

namespace {

TEST(LoopEndToEnd, ValidationRefusesABuildWithFewerScenesThanTheLevelOrderNeeds) {
    ASSERT_TRUE(fs::exists(Cartbrawl())) << "build the cartbrawl target first";
    const fs::path root = fs::path(CARTBRAWL_TEST_BINARY_DIR) / "loop-validate";
    fs::remove_all(root);
    const fs::path content = MakeContent(root / "content");
    auto validate = [&](std::string& err) {
        const fs::path errFile = root / "stderr.txt";
        const int raw = std::system((Cartbrawl() + " --validate " + content.string() + " >/dev/null 2>" + errFile.string()).c_str());
        std::ifstream in(errFile);
        std::stringstream text;
        text << in.rdbuf();
        err = text.str();
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };
    std::string err;
    EXPECT_EQ(validate(err), 0) << err;  // the thirteen scenes serve

    Json project = ReadJson(content / "project.json");
    Json& scenes = project["scenes"];
    scenes.erase(scenes.begin() + 3, scenes.end() - 1);  // level select, levels 1 and 2, bonus
    WriteJson(content / "project.json", project);
    EXPECT_EQ(validate(err), 1);
    EXPECT_NE(err.find("project.json: scenes: the build lists 4 scenes; the level order needs at least 11"), std::string::npos)
        << err;
}

}  // namespace

namespace {

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The game's own content, not a stand-in: from a fresh data folder the bot plays one level
// after the other as the selector hands them out, and every level of the build finishes
// its match on a result screen that pays and counts it.
TEST(LoopEndToEnd, EveryLevelOfTheBuildIsPlayedPaidAndCountedFromAFreshInstall) {
    ASSERT_TRUE(fs::exists(Cartbrawl())) << "build the cartbrawl target first";
    const fs::path root = fs::path(CARTBRAWL_TEST_BINARY_DIR) / "loop-every-level";
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path content = CARTBRAWL_SOURCE_CONTENT;
    const Json scenes = ReadJson(content / "project.json")["scenes"];
    // The levels: every scene but the level select at index 0.
    const int levels = static_cast<int>(scenes.size()) - 1;
    ASSERT_GE(levels, 12);
    // The fixed first run (a bonus after every fourth regular level) and one match more.
    const int matches = levels + 1;

    int status = -1;
    const std::vector<Json> lines = Play(content, root / "data", matches, status, 3);
    const std::string err = ReadText(root / "stderr.txt");
    ASSERT_EQ(status, 0) << err;
    ASSERT_EQ(static_cast<int>(lines.size()), matches) << err;
    EXPECT_EQ(err.find("not counted"), std::string::npos) << err;

    std::vector<int> order;
    for (int i = 1; i <= levels - 1; ++i) {
        order.push_back(i);
        if (i % 4 == 0) order.push_back(levels);  // the bonus level is the last scene
    }
    // The first eleven matches follow the order exactly; after them the selector draws the
    // levels left at random (from the game's one random stream, so which comes first
    // depends on how every match before went): the rest of the order in some order.
    constexpr std::size_t kFixedMatches = 11;
    std::vector<int> drawn;
    float wallet = 0.0f;
    for (int i = 0; i < matches; ++i) {
        SCOPED_TRACE("match " + std::to_string(i + 1) + ": " + lines[i].dump());
        const int level = lines[i]["level"].get<int>();
        ASSERT_GE(level, 1);
        ASSERT_LE(level, levels);
        if (i < static_cast<int>(std::min(kFixedMatches, order.size()))) {
            EXPECT_EQ(level, order[i]);
        } else if (i < static_cast<int>(order.size())) {
            drawn.push_back(level);
        }
        EXPECT_EQ(lines[i]["scene"], scenes[level]["name"]);
        EXPECT_EQ(lines[i]["games_played"].get<int>(), i + 1);
        // Paid out of the match's own score (the bot delivers something in every level).
        EXPECT_GT(lines[i]["paid"].get<float>(), 0.0f);
        EXPECT_GE(lines[i]["paid"].get<float>(), lines[i]["scores"]["Team1"].get<float>() - 0.01f);
        EXPECT_LE(lines[i]["wallet"].get<float>(), wallet + lines[i]["paid"].get<float>() + 0.01f);
        wallet = lines[i]["wallet"].get<float>();
    }
    ASSERT_GE(lines.size(), order.size());
    std::vector<int> left(order.begin() + static_cast<std::ptrdiff_t>(std::min(kFixedMatches, order.size())), order.end());
    std::sort(left.begin(), left.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, left) << "every level left is drawn once";
    const Json saved = ReadJson(root / "data" / "prefs.json");
    EXPECT_EQ(saved["ints"]["GAMES_PLAYED"].get<int>(), matches);
}

}  // namespace
