/*
 * Forwards scene queries and load requests to the running engine and keeps the process-wide list
 * of static creators. The list belongs to no engine, so it outlives each one, and the next
 * engine's first scene load runs it again. The scene calls need a running engine, since they go
 * through Engine::Current().
 */
#include "platform/engine/SceneManager.h"

#include <fmt/format.h>
#include <vector>

#include "platform/core/Log.h"
#include "platform/engine/Engine.h"

namespace platform {
namespace {
struct StaticCreator {
    std::string name;
    std::function<void()> creator;
};
// Built on first use, so creators can be added during static initialisation in other files,
// whatever the order.
std::vector<StaticCreator>& StaticCreators() {
    static std::vector<StaticCreator> creators;
    return creators;
}
}  // namespace

int SceneManager::SceneCount() {
    SceneSource* s = Engine::Current().GetSceneSource();
    return s ? s->Count() : 0;
}
void SceneManager::LoadScene(int buildIndex) { Engine::Current().RequestSceneLoad(buildIndex); }
void SceneManager::LoadScene(std::string_view name) {
    SceneSource* s = Engine::Current().GetSceneSource();
    // A negative index covers both a missing scene source and an unknown name.
    const int index = s ? s->IndexOf(name) : -1;
    if (index < 0) {
        Log::Error(fmt::format("scene \"{}\" is not in the build", name));
        return;
    }
    Engine::Current().RequestSceneLoad(index);
}
const std::string& SceneManager::ActiveSceneName() { return Engine::Current().ActiveSceneName(); }
int SceneManager::ActiveSceneIndex() { return Engine::Current().ActiveSceneIndex(); }
void SceneManager::AddStaticCreator(std::string name, std::function<void()> creator) {
    for (const auto& c : StaticCreators())
        if (c.name == name) return;  // registering twice keeps one
    StaticCreators().push_back({std::move(name), std::move(creator)});
}
void SceneManager::ClearStaticCreators() { StaticCreators().clear(); }
void SceneManager::RunStaticCreators() {
    // A copy: a creator may add creators (they run with the next engine).
    const auto creators = StaticCreators();
    for (const auto& c : creators) c.creator();
}

}  // namespace platform
