// The whole loop as a player lives it, through the real program: start at the level
// select, menu, match, end screens, "PLAY AGAIN", the next level; then the program is
// started again on the same data folder and goes on where it stopped.
#include <sys/wait.h>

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
std::vector<Json> Play(const fs::path& content, const fs::path& data, int matches, int& status) {
    const fs::path out = data.parent_path() / "stdout.txt";
    const std::string command = Cartbrawl() + " --headless --autoplay --seed 5 --matches " + std::to_string(matches) +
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
