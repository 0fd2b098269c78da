#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "app/DriverTask.h"

namespace platform {
class Engine;
class Inspector;
class ScriptedPointer;
struct InspectTarget;
}  // namespace platform

namespace app {

class DriverClock;
class DriverLog;
class DriverRequest;

/// The driver's commands: each reads its arguments from a request and either fills its
/// reply at once or returns a task that takes frames (steps, gestures, screenshots).
/// Failures throw `DriverError` with the reply's one-line message.
class DriverCommands {
public:
    struct Context {
        platform::Engine& engine;
        const platform::Inspector& inspector;
        DriverLog& log;
        DriverClock& clock;
        platform::ScriptedPointer& pointer;
        bool windowed = false;
    };

    explicit DriverCommands(Context context);

    /// Carries out `request`; a returned task finishes it over frames, else `reply` is it.
    std::unique_ptr<DriverTask> Run(const DriverRequest& request, nlohmann::json& reply);
    bool IsQuit(const DriverRequest& request) const;

    /// frame, time, scene, scene_index
    void Status(nlohmann::json& out) const;

private:
    using Handler = std::function<std::unique_ptr<DriverTask>(DriverCommands&, const DriverRequest&, nlohmann::json&)>;

    std::unique_ptr<DriverTask> Step(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Scene(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Find(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Get(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Set(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Call(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Tap(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Drag(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Press(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Move(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Release(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Log(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Clock(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> App(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Prefs(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Haptics(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Ads(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Screenshot(const DriverRequest& r, nlohmann::json& reply);
    std::unique_ptr<DriverTask> Quit(const DriverRequest& r, nlohmann::json& reply);

    /// Reads `object`/`asset`/`static` and `component` into a target.
    platform::InspectTarget Target(const DriverRequest& r) const;
    /// A screen point: [x, y], or an object (id or path) whose tap point it is.
    glm::vec2 ScreenPoint(const DriverRequest& r, const nlohmann::json& where, const char* name) const;
    std::function<bool()> Condition(const DriverRequest& r, const nlohmann::json& until) const;
    DriverStatus StatusFunction() const;

    Context m_ctx;
    std::map<std::string, Handler, std::less<>> m_handlers;
    std::size_t m_hapticsReported = 0;
};

}  // namespace app
