/*
 * Turns one parsed driver request into its effect on the running app. Run looks the command name
 * up in a table of member functions; a handler then either fills the JSON reply and returns null,
 * or returns a task that works across frames and reports through Status. Bad input leaves a
 * handler as a DriverError thrown by DriverRequest::Fail, so the code after a failed check is not
 * reached. Tasks and wait conditions made here capture this object's address, so it has to outlive
 * them.
 */
#include "app/DriverCommands.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/DriverClock.h"
#include "app/DriverError.h"
#include "app/DriverGestureTask.h"
#include "app/DriverLog.h"
#include "app/DriverRequest.h"
#include "app/DriverScreenshotTask.h"
#include "app/DriverStepTask.h"
#include "platform/engine/Engine.h"
#include "platform/data/DataAsset.h"
#include "platform/core/InspectCommands.h"
#include "platform/inspect/Inspector.h"
#include "platform/scene/ObjectPath.h"
#include "platform/inspect/ObjectValues.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/Haptics.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/RecordingHaptics.h"

namespace app {
namespace {
using nlohmann::json;

/// How long a drag takes when the command does not say.
constexpr double c_DefaultDragSeconds = 0.5;

// The inspector's calls return an error text, empty on success. This turns a non-empty one into an
// exception, with the command name put in front by Fail.
void Check(const DriverRequest& r, const std::string& error) {
    if (!error.empty()) r.Fail(error);
}
}  // namespace

DriverCommands::DriverCommands(Context context) : m_ctx(context) {
    // Each entry is a member function pointer held in a std::function, so a call passes the object
    // as its first argument. A new command needs an entry here as well as its handler.
    m_handlers = {
        {"step", &DriverCommands::Step},       {"scene", &DriverCommands::Scene},
        {"find", &DriverCommands::Find},       {"get", &DriverCommands::Get},
        {"set", &DriverCommands::Set},         {"call", &DriverCommands::Call},
        {"tap", &DriverCommands::Tap},         {"drag", &DriverCommands::Drag},
        {"press", &DriverCommands::Press},     {"move", &DriverCommands::Move},
        {"release", &DriverCommands::Release}, {"log", &DriverCommands::Log},
        {"clock", &DriverCommands::Clock},     {"app", &DriverCommands::App},
        {"prefs", &DriverCommands::Prefs},     {"haptics", &DriverCommands::Haptics},
        {"ads", &DriverCommands::Ads},         {"screenshot", &DriverCommands::Screenshot},
        {"quit", &DriverCommands::Quit},
    };
}

std::unique_ptr<DriverTask> DriverCommands::Run(const DriverRequest& request, json& reply) {
    auto it = m_handlers.find(request.Command());
    // Thrown without Fail, which would put the unknown name in front and so show it twice.
    if (it == m_handlers.end()) throw DriverError("unknown command \"" + request.Command() + "\"");
    return it->second(*this, request, reply);
}

// The quit handler itself only checks its arguments, so the caller has to ask here to learn that
// the session should end.
bool DriverCommands::IsQuit(const DriverRequest& request) const { return request.Command() == "quit"; }

// Adds its keys to whatever the object already holds, so a task can add others beside them.
void DriverCommands::Status(json& out) const {
    out["frame"] = m_ctx.engine.FrameCount();
    out["time"] = m_ctx.engine.GameTime();
    out["scene"] = m_ctx.engine.ActiveSceneName();
    out["scene_index"] = m_ctx.engine.ActiveSceneIndex();
}

// The values are read when the returned function runs, not when the task is made, so a reply shows
// the frame and scene as they are at that moment.
DriverStatus DriverCommands::StatusFunction() const {
    return [this](json& out) { Status(out); };
}

// --- time -------------------------------------------------------------------------------

std::unique_ptr<DriverTask> DriverCommands::Step(const DriverRequest& r, json&) {
    r.Allow({"frames", "seconds", "until", "max_seconds"});
    // Each bool adds 0 or 1, so "frames" together with "seconds" gives 2 and is refused, and so is
    // a request with none of the three.
    const int given = r.Has("frames") + r.Has("seconds") + r.Has("until");
    if (given != 1) r.Fail("give one of \"frames\", \"seconds\" or \"until\" (with \"max_seconds\")");
    if (r.Has("max_seconds") && !r.Has("until")) r.Fail("\"max_seconds\" goes with \"until\"");
    if (auto frames = r.Integer("frames")) {
        // Zero is let through here and for "seconds"; only a negative count is an error.
        if (*frames < 0) r.Fail("\"frames\" must not be negative");
        return DriverStepTask::Frames(*frames, StatusFunction());
    }
    if (auto seconds = r.Number("seconds")) {
        if (*seconds < 0) r.Fail("\"seconds\" must not be negative");
        return DriverStepTask::Seconds(*seconds, StatusFunction());
    }
    // The two branches above have returned if their argument was given, so only "until" is left.
    const auto maxSeconds = r.Number("max_seconds");
    if (!maxSeconds) r.Fail("\"until\" needs \"max_seconds\" (the longest wait)");
    if (*maxSeconds <= 0) r.Fail("\"max_seconds\" must be above 0");
    // The condition is built now rather than on the first frame, which fixes the point from which
    // a log wait counts.
    return DriverStepTask::Until(Condition(r, r.Require("until")), *maxSeconds, StatusFunction());
}

// Builds the test that the step task repeats while it waits. The text is copied into the closure,
// so the test does not depend on the request staying alive.
std::function<bool()> DriverCommands::Condition(const DriverRequest& r, const json& until) const {
    const char* forms = "\"until\" must be one of {\"log\": TEXT}, {\"active\": PATH}, {\"inactive\": PATH}, {\"scene\": NAME}";
    // The order matters: begin() is looked at only once the value is known to be an object with
    // one entry, so {} stops at the size test.
    if (!until.is_object() || until.size() != 1 || !until.begin()->is_string()) r.Fail(std::string(forms) + ", got " + until.dump());
    const std::string kind = until.begin().key();
    const std::string text = until.begin()->get<std::string>();
    if (kind == "log") {
        const std::int64_t since = m_ctx.log.LastSeq();
        return [this, since, text] { return m_ctx.log.ContainsSince(since, text); };
    }
    if (kind == "active" || kind == "inactive") {
        const bool wanted = kind == "active";
        // The path is looked up again on each call, so objects that appear or vanish during the
        // wait are noticed. One active match satisfies "active"; "inactive" needs every match
        // inactive, and also holds when nothing matches.
        return [this, text, wanted] {
            bool active = false;
            for (const platform::SceneObject* o : m_ctx.inspector.FindByPath(text)) active = active || o->ActiveInHierarchy();
            return active == wanted;
        };
    }
    if (kind == "scene") return [this, text] { return m_ctx.engine.ActiveSceneName() == text; };
    // Reached with a key outside the four forms, such as {"tag": "x"}. Fail throws, so the
    // function does not end without a value.
    r.Fail(std::string(forms) + ", got " + until.dump());
}

// --- what is there ----------------------------------------------------------------------

std::unique_ptr<DriverTask> DriverCommands::Scene(const DriverRequest& r, json& reply) {
    r.Allow({});
    reply["scene"] = m_ctx.engine.ActiveSceneName();
    reply["scene_index"] = m_ctx.engine.ActiveSceneIndex();
    json scenes = json::array();
    // With no scene source the reply still carries "scenes", as an empty array.
    if (const platform::SceneSource* source = m_ctx.engine.GetSceneSource())
        for (int i = 0; i < source->Count(); ++i) scenes.push_back(source->NameAt(i));
    reply["scenes"] = std::move(scenes);
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::Find(const DriverRequest& r, json& reply) {
    r.Allow({"path", "name", "tag", "component"});
    if (r.Has("path") + r.Has("name") + r.Has("tag") + r.Has("component") != 1)
        r.Fail("give one of \"path\", \"name\", \"tag\" or \"component\"");
    std::vector<platform::SceneObject*> found;
    // Only the component search can report an error of its own. Its argument is dereferenced
    // untested because the count above leaves it as the one given. An empty result is no failure:
    // the reply then holds an empty array.
    if (auto path = r.String("path")) found = m_ctx.inspector.FindByPath(*path);
    else if (auto name = r.String("name")) found = m_ctx.inspector.FindByName(*name);
    else if (auto tag = r.String("tag")) found = m_ctx.inspector.FindByTag(*tag);
    else Check(r, m_ctx.inspector.FindByComponent(*r.String("component"), found));
    json objects = json::array();
    // emplace_back adds a null element and returns a reference to it, which Describe fills in
    // place. The reference must not be kept past the next append, which may move the elements.
    for (const platform::SceneObject* o : found) m_ctx.inspector.Describe(*o, objects.emplace_back());
    reply["objects"] = std::move(objects);
    return nullptr;
}

// Shared by get, set and call. Exactly one kind of target is accepted, and the other members of
// the result keep their defaults.
platform::InspectTarget DriverCommands::Target(const DriverRequest& r) const {
    if (r.Has("object") + r.Has("asset") + r.Has("static") != 1) r.Fail("give one of \"object\", \"asset\" or \"static\"");
    platform::InspectTarget target;
    if (const json* object = r.Find("object")) {
        Check(r, m_ctx.inspector.ResolveObject(*object, target.object));
        // A missing component becomes an empty name, which is passed on for the inspector to
        // interpret.
        target.component = r.String("component").value_or("");
        return target;
    }
    // The callers' Allow lists let "component" through for objects, so its use with an asset or a
    // static type has to be refused here.
    if (r.Has("component")) r.Fail("\"component\" goes with \"object\"");
    if (auto asset = r.String("asset")) Check(r, m_ctx.inspector.ResolveAsset(*asset, target.asset));
    else Check(r, m_ctx.inspector.ResolveStatic(r.RequireString("static"), target.staticType));
    return target;
}

std::unique_ptr<DriverTask> DriverCommands::Get(const DriverRequest& r, json& reply) {
    r.Allow({"object", "asset", "static", "component", "field"});
    const std::string field = r.RequireString("field");
    const platform::InspectTarget target = Target(r);
    json value;
    Check(r, m_ctx.inspector.Get(target, field, value));
    reply["value"] = std::move(value);
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::Set(const DriverRequest& r, json& reply) {
    r.Allow({"object", "asset", "static", "component", "field", "value"});
    const std::string field = r.RequireString("field");
    // Require tests presence only, so an explicit null counts as a value and reaches the
    // inspector.
    const json& value = r.Require("value");
    const platform::InspectTarget target = Target(r);
    Check(r, m_ctx.inspector.Set(target, field, value));
    json now;
    // Reads the field back so the reply shows what it holds now, which may differ from what was
    // sent. The write has already happened, so a failed read only leaves "value" out instead of
    // failing the command.
    if (m_ctx.inspector.Get(target, field, now).empty()) reply["value"] = std::move(now);
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::Call(const DriverRequest& r, json&) {
    // "static" is missing from this list, so a static target is refused before Target runs.
    r.Allow({"object", "asset", "component", "method"});
    const std::string method = r.RequireString("method");
    // Target would accept an object without a component and hand on an empty name, so a call has
    // to insist on it first.
    if (r.Has("object") && !r.Has("component")) r.Fail("missing \"component\" (the type whose method to call)");
    const platform::InspectTarget target = Target(r);
    Check(r, m_ctx.inspector.Call(target, method));
    return nullptr;
}

// --- the finger ---------------------------------------------------------------------------

glm::vec2 DriverCommands::ScreenPoint(const DriverRequest& r, const json& where, const char* name) const {
    // Point reads the argument again by name and checks that it holds two numbers. The dereference
    // relies on `where` being the value stored under `name`, so callers must pass a matching pair.
    if (where.is_array()) return *r.Point(name);
    // An id must be a whole number: 12 passes, 12.5 does not.
    if (!where.is_number_integer() && !where.is_string())
        r.Fail(std::string("\"") + name + "\" must be a screen point [x, y] or an object (id or path), got " + where.dump());
    platform::SceneObject* object = nullptr;
    Check(r, m_ctx.inspector.ResolveObject(where, object));
    // Left unset until TapPoint writes it; Check throws if that fails, so an unset point is not
    // returned.
    glm::vec2 p;
    Check(r, platform::ObjectValues::TapPoint(*object, p.x, p.y));
    return p;
}

std::unique_ptr<DriverTask> DriverCommands::Tap(const DriverRequest& r, json&) {
    r.Allow({"object", "x", "y"});
    glm::vec2 at;
    if (const json* object = r.Find("object")) {
        if (r.Has("x") || r.Has("y")) r.Fail("give \"object\" or \"x\" and \"y\", not both");
        // The point is worked out once, when the command arrives; an object that moves afterwards
        // is not followed.
        at = ScreenPoint(r, *object, "object");
    } else {
        if (!r.Has("x") || !r.Has("y")) r.Fail("give \"object\" (id or path) or \"x\" and \"y\"");
        at = {static_cast<float>(*r.Number("x")), static_cast<float>(*r.Number("y"))};
    }
    auto task = std::make_unique<DriverGestureTask>(m_ctx.pointer, StatusFunction());
    // Two stages, so the finger goes down in one frame and up in the next.
    task->Press(at).Release();
    return task;
}

std::unique_ptr<DriverTask> DriverCommands::Drag(const DriverRequest& r, json&) {
    r.Allow({"from", "to", "seconds"});
    // Both ends are resolved before a task exists, so a bad "to" fails without the finger having
    // gone down.
    const glm::vec2 from = ScreenPoint(r, r.Require("from"), "from");
    const glm::vec2 to = ScreenPoint(r, r.Require("to"), "to");
    const double seconds = r.Number("seconds").value_or(c_DefaultDragSeconds);
    if (seconds < 0) r.Fail("\"seconds\" must not be negative");
    auto task = std::make_unique<DriverGestureTask>(m_ctx.pointer, StatusFunction());
    // With frames of 0.1 s, the default drag takes one frame to press, five to slide and one to
    // release. With 0 seconds the slide still takes one frame and jumps to the end.
    task->Press(from).Slide(from, to, seconds).Release();
    return task;
}

namespace {
glm::vec2 XY(const DriverRequest& r) {
    const auto x = r.Number("x");
    const auto y = r.Number("y");
    if (!x || !y) r.Fail("needs \"x\" and \"y\" (screen pixels)");
    return {static_cast<float>(*x), static_cast<float>(*y)};
}
}  // namespace

// Queues no release, so lifting the finger is left to a later command.
std::unique_ptr<DriverTask> DriverCommands::Press(const DriverRequest& r, json&) {
    r.Allow({"x", "y"});
    auto task = std::make_unique<DriverGestureTask>(m_ctx.pointer, StatusFunction());
    task->Press(XY(r));
    return task;
}

std::unique_ptr<DriverTask> DriverCommands::Move(const DriverRequest& r, json&) {
    r.Allow({"x", "y"});
    auto task = std::make_unique<DriverGestureTask>(m_ctx.pointer, StatusFunction());
    task->Move(XY(r));
    return task;
}

std::unique_ptr<DriverTask> DriverCommands::Release(const DriverRequest& r, json&) {
    r.Allow({"x", "y"});
    auto task = std::make_unique<DriverGestureTask>(m_ctx.pointer, StatusFunction());
    // With a point given, the finger moves there in one frame and lifts in the next. One
    // coordinate alone also enters this branch, where XY refuses it.
    if (r.Has("x") || r.Has("y")) task->Move(XY(r));
    task->Release();
    return task;
}

// --- services -----------------------------------------------------------------------------

std::unique_ptr<DriverTask> DriverCommands::Log(const DriverRequest& r, json& reply) {
    r.Allow({"since"});
    // Lines are numbered from 1, so the default of 0 returns all that are still kept.
    const long long since = r.Integer("since").value_or(0);
    json lines = json::array();
    // These pointers lead into the log's own storage, so they are copied into JSON at once, before
    // another line can be written.
    for (const DriverLog::Line* l : m_ctx.log.Since(since))
        lines.push_back({{"seq", l->seq}, {"frame", l->frame}, {"time", l->time}, {"level", DriverLog::LevelName(l->level)}, {"text", l->text}});
    reply["lines"] = std::move(lines);
    // Sent back as "since" in the next request, this number yields only newer lines.
    reply["last"] = m_ctx.log.LastSeq();
    return nullptr;
}

// With neither argument it only reads the clock. The reply's time is taken after the change, so it
// shows the new setting.
std::unique_ptr<DriverTask> DriverCommands::Clock(const DriverRequest& r, json& reply) {
    r.Allow({"set", "advance_seconds"});
    if (r.Has("set") && r.Has("advance_seconds")) r.Fail("give \"set\" or \"advance_seconds\", not both");
    if (auto set = r.String("set"))
        if (!m_ctx.clock.Set(*set))
            r.Fail("\"set\" must be an ISO 8601 time \"YYYY-MM-DDTHH:MM:SS\" (local, or with \"Z\" or \"+HH:MM\"), got \"" +
                   *set + "\"");
    if (auto advance = r.Number("advance_seconds")) m_ctx.clock.Advance(*advance);
    reply["local"] = m_ctx.clock.LocalText();
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::App(const DriverRequest& r, json& reply) {
    r.Allow({"pause", "resume"});
    const auto pause = r.Bool("pause");
    const auto resume = r.Bool("resume");
    // The two sides are equal both when neither argument is given and when both are, so this one
    // test refuses both cases.
    if (pause.has_value() == resume.has_value()) r.Fail("give \"pause\": true or \"resume\": true");
    // The absent argument counts as true here, so only an explicit false fails.
    if (!pause.value_or(true) || !resume.value_or(true)) r.Fail("\"pause\" and \"resume\" take true");
    // Exactly one argument is left and it is true, so the presence of "pause" is itself the wanted
    // state.
    m_ctx.engine.SetApplicationPaused(pause.has_value());
    reply["paused"] = pause.has_value();
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::Prefs(const DriverRequest& r, json& reply) {
    r.Allow({});
    json values = json::object();
    for (const auto& entry : platform::PreferenceStore::Instance().Entries())
        std::visit([&](const auto& v) { values[entry.first] = v; }, entry.second);
    reply["prefs"] = std::move(values);
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::Haptics(const DriverRequest& r, json& reply) {
    r.Allow({});
    // The cast gives null when the current backend is of another type, which is then reported as
    // an error.
    const auto* recording = dynamic_cast<const platform::RecordingHaptics*>(&platform::Haptics::Backend());
    if (!recording) r.Fail("this device's vibrator does not record its vibrations");
    const std::vector<int>& played = recording->Played();
    if (m_hapticsReported > played.size()) m_hapticsReported = 0;  // a new backend started over
    json vibrations = json::array();
    // Returns only what was played since the last call: with 3 reported and 5 played, entries 3
    // and 4 go out and the count becomes 5.
    for (std::size_t i = m_hapticsReported; i < played.size(); ++i) vibrations.push_back(played[i]);
    m_hapticsReported = played.size();
    reply["vibrations"] = std::move(vibrations);
    reply["initialized"] = platform::Haptics::IsInitialized();
    reply["can_vibrate"] = platform::Haptics::CanVibrate();
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::Ads(const DriverRequest& r, json& reply) {
    // The work belongs to a handler registered under "ads". It gets the whole request, "cmd"
    // included, without an Allow check here, and writes the reply itself.
    const platform::InspectCommands::Handler* ads = platform::InspectCommands::Find("ads");
    if (!ads) r.Fail("no ad network in this build");
    Check(r, (*ads)(r.Json(), reply));
    return nullptr;
}

std::unique_ptr<DriverTask> DriverCommands::Screenshot(const DriverRequest& r, json&) {
    r.Allow({"file"});
    const std::string file = r.RequireString("file");
    // Tested before a task is made, so a run without a window gets its error at once.
    if (!m_ctx.windowed) r.Fail("needs a window; run without --headless");
    return std::make_unique<DriverScreenshotTask>(file, StatusFunction());
}

std::unique_ptr<DriverTask> DriverCommands::Quit(const DriverRequest& r, json&) {
    r.Allow({});
    return nullptr;
}

}  // namespace app
