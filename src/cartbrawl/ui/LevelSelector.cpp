/*
 * Chooses a build index from the finished-match count and loads it as the scene starts. PickScene
 * holds the order and shares LevelsToSort across calls, taking each later regular level it returns
 * off that list. Start checks the result against the build before loading.
 */
#include "cartbrawl/ui/LevelSelector.h"

#include <algorithm>

#include <fmt/format.h>

#include "cartbrawl/core/PlayerData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/services/Haptics.h"

void LevelSelector::Register(platform::TypeRegistry& registry) { registry.Component<LevelSelector>("LevelSelector"); }

std::string LevelSelector::CheckBuild(int sceneCount) {
    if (sceneCount >= c_MinScenes) return {};
    return fmt::format(
        "the build lists {} scene{}; the level order needs at least {}: index 0 the level select, 1 to 9 the first "
        "levels, the last one \"Level Bonus\"",
        sceneCount, sceneCount == 1 ? "" : "s", c_MinScenes);
}

int LevelSelector::PickScene(int gamesPlayed, int sceneCount) {
    const int g = gamesPlayed;
    const int bonus = sceneCount - 1;
    if (g == 0) return c_FirstLevel;
    // Comes before the ranges below, so counts 4, 9, 14 and so on give the bonus, which never
    // enters the list.
    if ((g + 1) % 5 == 0) return bonus;
    // Refills once used up, leaving out index 1; in an unbroken run with 11 scenes, count 10 takes
    // the last entry and count 11 starts again from 2 to 9.
    if (LevelsToSort.empty())
        for (int i = 2; i <= sceneCount - 2; ++i) LevelsToSort.push_back(i);
    int scene = 0;
    // The offsets close the gaps the bonus matches leave: 1 to 3 give 2 to 4, 5 to 8 give 5 to 8,
    // and 10 gives 9.
    if (g <= 4) scene = g + 1;
    else if (g <= 8) scene = g;
    else if (g <= 10) scene = g - 1;
    else if (!LevelsToSort.empty()) scene = LevelsToSort[static_cast<std::size_t>(platform::Random::Index(static_cast<int>(LevelsToSort.size())))];
    std::erase(LevelsToSort, scene);
    return scene;
}

void LevelSelector::Start() {
    platform::Haptics::Initialize();
    const int count = platform::SceneManager::SceneCount();
    int scene = PickScene(com::zarvo::cartbrawl::PlayerData::GamesPlayed(), count);
    // A build too small for the order would ask for a scene it lacks; the first level
    // keeps the game playable (validation refuses such a build).
    if (scene < c_FirstLevel || scene >= count) {
        platform::Log::Error(fmt::format("[LevelSelector] no scene {} in the build; {}", scene, CheckBuild(count)));
        scene = std::min(c_FirstLevel, count - 1);
    }
    platform::SceneManager::LoadScene(scene);
}
