// Plays seeded headless matches across the regular levels, the player's character driven
// by the autoplay bot, and reports per match how steady the bodies stayed: the largest
// drift of a character given no input, bodies beyond a wall or below the floor, the
// highest point a character reached, and counts changed by a character after the end.
//
//   bench_SteadinessBench [first-seed] [matches] [stride]
// Match k (k = 0, 1, ...) plays seed first+k*stride on level (seed % levels); several
// processes with different first seeds and the same stride share a run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/SteadinessWatch.h"
#include "cartbrawl/GameModule.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PreferenceStore.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const std::uint64_t first = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const int matches = argc > 2 ? std::atoi(argv[2]) : 24;
    const std::uint64_t stride = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    std::string pattern = (fs::temp_directory_path() / "steadiness-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    platform::PreferenceStore::OpenInstance(dir);
    int failures = 0;
    {
        platform::Engine engine;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        platform::LoadContent(engine, CARTBRAWL_SOURCE_CONTENT);
        std::vector<int> levels;
        const std::regex regular("Level [0-9]+");
        for (int i = 0; i < engine.GetSceneSource()->Count(); ++i)
            if (std::regex_match(engine.GetSceneSource()->NameAt(i), regular)) levels.push_back(i);
        if (levels.empty()) {
            std::fprintf(stderr, "no regular levels in the build\n");
            return 1;
        }
        auto* input = engine.FindSystem<platform::InputSystem>();
        app::AutoplayBot& bot = app::AutoplayBot::Install(engine, input->Scripted(), first);
        std::printf("seed\tlevel\tended\tdrift_cm_s\tdrift_who\toutside\tbelow\thighest_m\thighest_who\t"
                    "late_by_chars\tlate_score_teams\tfirst_problem\n");
        for (int k = 0; k < matches; ++k) {
            const std::uint64_t seed = first + static_cast<std::uint64_t>(k) * stride;
            const int scene = levels[seed % levels.size()];
            platform::Random::Seed(seed);
            bool ended = false;
            const app::SteadinessWatch::Report r =
                app::SteadinessWatch::Play(engine, bot, scene, 5.0f, 20 * 60 * 60, &ended);
            const bool bad = !ended || r.maxIdleDrift >= 0.01f || r.outsideWalls > 0 || r.belowFloor > 0 ||
                             r.lateByCharacters > 0;
            failures += bad ? 1 : 0;
            std::printf("%llu\t%s\t%d\t%.3f\t%s\t%d\t%d\t%.2f\t%s\t%d\t%d\t%s\n", static_cast<unsigned long long>(seed),
                        engine.GetSceneSource()->NameAt(scene).c_str(), ended ? 1 : 0, r.maxIdleDrift * 100.0f,
                        r.driftWho.c_str(), r.outsideWalls, r.belowFloor, r.highest, r.highestWho.c_str(),
                        r.lateByCharacters, r.lateScoreChanges, r.firstProblem.c_str());
            std::fflush(stdout);
        }
    }
    platform::PreferenceStore::CloseInstance();
    fs::remove_all(dir);
    return failures == 0 ? 0 : 2;
}
