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
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "app/AutoplayBot.h"
#include "app/SteadinessWatch.h"
#include "cartbrawl/GameModule.h"
#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"
#include "platform/input/InputSystem.h"
#include "platform/services/PreferenceStore.h"

namespace fs = std::filesystem;
namespace ch = com::zarvo::cartbrawl::character;

// Plays the matches one after another in a single engine, prints a tab-separated row for each and
// sums up the outcome in the exit code. It first sets up a temporary preference store, the engine
// with its content, the list of regular levels and the autoplay bot on scripted input. For each
// match it then seeds the random generator and hands over to SteadinessWatch::Play, whose report
// is printed and judged. The exit code is 0 when all matches were steady, 2 when at least one was
// not and 1 when no level was found.
int main(int argc, char** argv) {
    // Four processes with first seeds 1 to 4, 24 matches and stride 4 cover seeds 1 to 96 without
    // overlap.
    const std::uint64_t first = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const int matches = argc > 2 ? std::atoi(argv[2]) : 24;
    const std::uint64_t stride = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
    platform::Log::SetMinimumLevel(platform::LogLevel::Error);
    // mkdtemp writes the final name over the X characters, so it needs a buffer it may change. The
    // new directory keeps parallel processes from sharing preferences.
    std::string pattern = (fs::temp_directory_path() / "steadiness-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    platform::PreferenceStore::OpenInstance(dir);
    int failures = 0;
    {
        // The inner block destroys the engine before the preference store is closed and its
        // directory removed.
        platform::Engine engine;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        platform::LoadContent(engine, CARTBRAWL_SOURCE_CONTENT);
        std::vector<int> levels;
        const std::regex regular("Level [0-9]+");
        // The whole name has to match, so "Level 12" counts but "Level 12 B" does not. The list
        // holds scene indices, not level numbers.
        for (int i = 0; i < engine.GetSceneSource()->Count(); ++i)
            if (std::regex_match(engine.GetSceneSource()->NameAt(i), regular)) levels.push_back(i);
        if (levels.empty()) {
            std::fprintf(stderr, "no regular levels in the build\n");
            return 1;
        }
        auto* input = engine.FindSystem<platform::InputSystem>();
        // One bot, installed with the first seed, serves all the matches, while Random is seeded
        // anew for each.
        app::AutoplayBot& bot = app::AutoplayBot::Install(engine, input->Scripted(), first);
        // The columns have to stay in the order of the row printed after each match.
        std::printf("seed\tlevel\tended\tdrift_cm_s\tdrift_who\toutside\tbelow\thighest_m\thighest_who\thighest_at_s\t"
                    "late_by_chars\tlate_score_teams\tfirst_problem\n");
        for (int k = 0; k < matches; ++k) {
            const std::uint64_t seed = first + static_cast<std::uint64_t>(k) * stride;
            // With 4 levels, seed 10 plays levels[2], so the level depends on the seed and not on
            // the match's place in the run.
            const int scene = levels[seed % levels.size()];
            platform::Random::Seed(seed);
            bool ended = false;
            // STEADINESS_TRACE="t0 t1": every character's pose and state between those game seconds.
            std::function<void(float)> trace;
            if (const char* window = std::getenv("STEADINESS_TRACE")) {
                float t0 = 0.0f, t1 = 0.0f;
                // A value that cannot be read stays 0: "12" alone gives the window 12 to 0, which
                // prints nothing.
                std::sscanf(window, "%f %f", &t0, &t1);
                // The limits are captured by value because the function is used after this block
                // has ended.
                trace = [t0, t1](float t) {
                    if (t < t0 || t > t1) return;
                    for (ch::Character* c : ch::Character::All) {
                        const glm::vec3 p = c->GetTransform().Position();
                        const auto* body = c->GetComponent<platform::Rigidbody>();
                        // A character without a body is shown with zero velocity.
                        const glm::vec3 v = body ? body->Velocity() : glm::vec3(0.0f);
                        const auto* push = c->GetComponent<ch::CharacterPushBehaviour>();
                        const auto* grabber = c->ProductGrabber();
                        std::printf("~\t%.3f\t%s\tp=(%.2f %.2f %.2f)\tv=(%.2f %.2f %.2f)\tfall=%d\tstack=%d\tlayer=%d\n", t,
                                    c->Object().Name().c_str(), p.x, p.y, p.z, v.x, v.y, v.z,
                                    push && push->IsFalling() ? 1 : 0, grabber ? grabber->ProductsCarryingCount() : 0,
                                    c->Object().Layer());
                        for (auto* product : com::zarvo::cartbrawl::product::GrabbableProduct::All) {
                            const glm::vec3 q = product->GetTransform().Position();
                            // Lists just the active products within 1.6 m of the character, which
                            // keeps the trace readable.
                            if (glm::distance(q, p) > 1.6f || !product->Object().ActiveInHierarchy()) continue;
                            std::printf("~~\t%s\tq=(%.2f %.2f %.2f)\tgrabbed=%d\tdropping=%d\tlayer=%d\n",
                                        product->Object().Name().c_str(), q.x, q.y, q.z, product->IsGrabbed() ? 1 : 0,
                                        product->IsDropping() ? 1 : 0, product->Object().Layer());
                        }
                    }
                };
            }
            const app::SteadinessWatch::Report r =
                app::SteadinessWatch::Play(engine, bot, scene, 5.0f, 20 * 60 * 60, &ended, trace);
            // Drift fails from 0.01, printed as 1.000 cm/s; 0.999 still passes. The highest point
            // and the late score changes are reported but do not fail a match.
            const bool bad = !ended || r.maxIdleDrift >= 0.01f || r.outsideWalls > 0 || r.belowFloor > 0 ||
                             r.lateByCharacters > 0;
            failures += bad ? 1 : 0;
            // The cast makes the seed fit %llu on platforms where the 64-bit type is a plain
            // unsigned long.
            std::printf("%llu\t%s\t%d\t%.3f\t%s\t%d\t%d\t%.2f\t%s\t%.1f\t%d\t%d\t%s\n", static_cast<unsigned long long>(seed),
                        engine.GetSceneSource()->NameAt(scene).c_str(), ended ? 1 : 0, r.maxIdleDrift * 100.0f,
                        r.driftWho.c_str(), r.outsideWalls, r.belowFloor, r.highest, r.highestWho.c_str(), r.highestAt,
                        r.lateByCharacters, r.lateScoreChanges, r.firstProblem.c_str());
            if (std::getenv("STEADINESS_DETAIL"))
                std::printf("#\tdrift at %.1f s (%.2f, %.2f, %.2f); highest at (%.2f, %.2f, %.2f)\n", r.driftAt,
                            r.driftWhere.x, r.driftWhere.y, r.driftWhere.z, r.highestWhere.x, r.highestWhere.y,
                            r.highestWhere.z);
            // Output to a file or pipe is buffered, so without this a finished row could be lost
            // if a later match crashed.
            std::fflush(stdout);
        }
    }
    platform::PreferenceStore::CloseInstance();
    fs::remove_all(dir);
    return failures == 0 ? 0 : 2;
}
