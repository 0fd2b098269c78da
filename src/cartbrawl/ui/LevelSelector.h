#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

/// The level-select scene's one job: as soon as it starts, pick the next level from the
/// finished-match count and load it. A fixed opening order, the bonus level every fifth
/// match, then a random draw without repetition until every regular level was played.
class LevelSelector : public platform::Behaviour {
public:
    /// Build index of the first level.
    static constexpr int c_FirstLevel = 1;
    /// Scenes the fixed opening order needs: level select, levels 1 to 9 and the bonus.
    static constexpr int c_MinScenes = 11;

    /// Regular levels still to be drawn; kept in memory only, so a restart forgets it.
    static inline std::vector<int> LevelsToSort;

    static void Register(platform::TypeRegistry& registry);

    /// The build index to play after `gamesPlayed` finished matches, in a build of
    /// `sceneCount` scenes; draws and updates `LevelsToSort` as the selection does.
    static int PickScene(int gamesPlayed, int sceneCount);
    /// Empty when a build of `sceneCount` scenes serves the selection, else why not.
    static std::string CheckBuild(int sceneCount);

    void Start() override;
};
