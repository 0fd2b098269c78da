// Twenty matches through the whole loop as `cartbrawl --headless --autoplay --matches 20`
// plays them from a fresh install: the level select, each level's load and walkable-mesh
// bake, the menu (with a purchase when affordable), the match, the end screens and
// "PLAY AGAIN", at 1/60 s a frame. Every level of the build is played as the game wires
// it; a level still on the old end panel is wired the documented way in a copy of the
// content first (docs/level-wiring.md). Reports the wall time per match, the slowest frame
// that loaded a scene, and how many times faster than real time the run goes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"
#include "cartbrawl/GameModule.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int kMatches = 20;
constexpr float kFrame = 1.0f / 60.0f;

Json Read(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

/// The level's end on the result screens, its start on the menu (see docs/level-wiring.md).
void Wire(Json& scene, bool bonus) {
    Json* hud = nullptr;
    int playerArea = -1, teams = 0;
    for (Json& o : scene["objects"]) {
        if (o.value("template", "") == "HUD") hud = &o;
        if (o.value("template", "") == "DropArea") {
            ++teams;
            if (playerArea < 0) playerArea = o["id"];
        }
    }
    for (Json& o : scene["objects"])
        if (o["id"] == 1) {
            o["components"][0]["OnGameEnd"] =
                bonus ? Json::parse(R"([{"ref": 100, "object": 600, "method": "SetActive", "arg": true},
                                       {"ref": 100, "object": 2, "method": "SetActive", "arg": false}])")
                      : Json::parse(R"([{"ref": 100, "object": 400, "method": "SetActive", "arg": true}])");
            o["components"][0].erase("OnExtraStart");
        }
    Json& ov = (*hud)["overrides"];
    ov.push_back(Json::parse(R"({"object": 300, "active": true})"));
    ov.push_back(Json::parse(R"({"object": 301, "component": "Button", "m_OnClick": [
        {"ref": 1, "component": "GameController", "method": "TryToStartGame"},
        {"ref": 100, "object": 300, "method": "SetActive", "arg": false}]})"));
    ov.push_back(Json::parse(R"({"object": 400, "component": "EndGameScreen", "m_GameController": {"ref": 1}})"));
    ov.push_back({{"object", bonus ? 600 : 500},
                  {"component", bonus ? "GameOverBonusScreen" : "GameOverScreen"},
                  {"m_PlayerScore", {{"ref", playerArea}, {"component", "TeamScore"}}}});
    for (int button : {560, 660})
        ov.push_back({{"object", button},
                      {"component", "Button"},
                      {"m_OnClick", Json::parse(R"([{"ref": 1, "component": "GameController", "method": "LoadLevelSelect"}])")}});
    for (int k = teams; k < 4; ++k) ov.push_back({{"object", 511 + k}, {"active", false}});
    auto& objects = scene["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(), [](const Json& o) { return o["id"] == 110 || o["id"] == 111 || o["id"] == 112; }),
                  objects.end());
}

/// A copy of the content whose every level plays the loop.
fs::path WiredContent(const fs::path& dir) {
    const fs::path source = CARTBRAWL_SOURCE_CONTENT;
    fs::create_directories(dir / "scenes");
    for (const char* sub : {"assets", "templates", "resources"})
        if (fs::exists(source / sub)) fs::create_directory_symlink(source / sub, dir / sub);
    fs::copy_file(source / "project.json", dir / "project.json");
    const Json project = Read(source / "project.json");
    for (const auto& entry : project["scenes"]) {
        const std::string path = entry["path"];
        Json scene = Read(source / "scenes" / (path + ".json"));
        const std::string text = scene.dump();
        const bool wired = text.find("\"object\":400") != std::string::npos || text.find("\"object\":600") != std::string::npos;
        if (!wired && text.find("\"GameController\"") != std::string::npos) Wire(scene, entry["name"] == "Level Bonus");
        std::ofstream(dir / "scenes" / (path + ".json")) << scene.dump();
    }
    return dir;
}

/// Times every frame and notes the frames that loaded a scene.
struct Clock {
    std::vector<double> loadMs;
    double slowest = 0.0;
    std::string slowestScene;
    double total = 0.0;
};

void BM_TwentyMatchesThroughTheLoop(benchmark::State& state) {
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    std::string pattern = (fs::temp_directory_path() / "loop-bench-XXXXXX").string();
    const fs::path root = ::mkdtemp(pattern.data());
    const fs::path content = WiredContent(root / "content");
    fs::create_directories(root / "data");

    Clock clock;
    double sim = 0.0;
    int matches = 0, loads = 0;
    std::set<int> levels;
    for (auto _ : state) {
        platform::PreferenceStore::OpenInstance(root / "data");
        platform::Engine engine;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        platform::Random::Seed(3);
        platform::LoadContent(engine, content);
        auto* input = engine.FindSystem<platform::InputSystem>();
        app::AutoplayBot& bot = app::AutoplayBot::Install(engine, input->Scripted(), 3);
        engine.RequestSceneLoad(0);

        const double simStart = engine.GameTime();
        const auto start = std::chrono::steady_clock::now();
        int frames = 0;
        int lastScene = -1;
        while (bot.MatchesPlayed() < kMatches && frames < kMatches * 130 * 60) {
            const auto t0 = std::chrono::steady_clock::now();
            engine.Frame(kFrame);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            ++frames;
            // The frame that starts in another scene loaded it (the level select always
            // stands between two levels).
            if (engine.ActiveSceneIndex() != lastScene) {
                clock.loadMs.push_back(ms);
                if (ms > clock.slowest) {
                    clock.slowest = ms;
                    clock.slowestScene = engine.ActiveSceneName();
                }
                lastScene = engine.ActiveSceneIndex();
                levels.insert(lastScene);
                ++loads;
            }
        }
        clock.total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sim = engine.GameTime() - simStart;
        matches = bot.MatchesPlayed();
        state.SetIterationTime(clock.total);
        platform::PreferenceStore::CloseInstance();
    }
    fs::remove_all(root);
    if (matches < kMatches) {
        state.SkipWithError("the loop stalled before twenty matches");
        return;
    }
    state.counters["matches"] = matches;
    state.counters["scene_loads"] = loads;
    state.counters["levels_seen"] = static_cast<double>(levels.size());
    state.counters["wall_s"] = clock.total;
    state.counters["wall_per_match_s"] = clock.total / matches;
    std::vector<double> sorted = clock.loadMs;
    std::sort(sorted.begin(), sorted.end());
    state.counters["slowest_load_frame_ms"] = sorted.back();
    state.counters["median_load_frame_ms"] = sorted[sorted.size() / 2];
    state.counters["sim_s"] = sim;
    state.counters["sim_per_wall"] = sim / clock.total;
    state.SetLabel("fresh install, 20 matches from the level select, 1/60 s frames; slowest load: " + clock.slowestScene);
}
BENCHMARK(BM_TwentyMatchesThroughTheLoop)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
