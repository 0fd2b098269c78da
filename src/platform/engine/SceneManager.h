#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace platform {

/// Scenes of the build. Loads take effect at the start of the next frame: every object
/// without keep-alive is destroyed, then the new scene's objects are created and awakened.
class SceneManager {
public:
    static int SceneCount();
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static const std::string& ActiveSceneName();
    static int ActiveSceneIndex();
    /// Creators the game registers; each engine runs them once, after its first scene loaded.
    static void AddStaticCreator(std::string name, std::function<void()> creator);
    static void ClearStaticCreators();
    /// For the engine: runs every creator, in the order they were added.
    static void RunStaticCreators();
};

}  // namespace platform
