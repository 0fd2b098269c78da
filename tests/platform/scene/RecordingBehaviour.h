#pragma once
// A behaviour that appends every hook call to one shared list ("a.Start", "b.Update"), so a
// test can assert the exact order of a whole scenario. Per-frame hooks can be left out to
// keep the lists short; each hook can also run a scripted action.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace test {

inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class RecordingBehaviour : public platform::Behaviour {
public:
    explicit RecordingBehaviour(std::string recorderName = "r") : name(std::move(recorderName)) {}
    std::string name;
    bool recordUpdate = true;
    bool recordFixedUpdate = false;
    bool recordLateUpdate = false;
    std::function<void()> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void FixedUpdate() override {
        if (recordFixedUpdate) Calls().push_back(name + ".FixedUpdate");
    }
    void Update() override {
        if (recordUpdate) Calls().push_back(name + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override {
        if (recordLateUpdate) Calls().push_back(name + ".LateUpdate");
        if (onLateUpdate) onLateUpdate();
    }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }
    void OnApplicationPause(bool paused) override {
        Calls().push_back(name + ".OnApplicationPause(" + (paused ? "true" : "false") + ")");
    }

private:
    void Hook(const char* hook, const std::function<void()>& action) {
        Calls().push_back(name + "." + hook);
        if (action) action();
    }
};

/// Adds a named recorder to `object`.
inline RecordingBehaviour& AddRecorder(platform::SceneObject& object, std::string name) {
    return object.AddComponent<RecordingBehaviour>(std::move(name));
}

/// The calls recorded since the last `TakeCalls`, clearing the list.
inline std::vector<std::string> TakeCalls() {
    std::vector<std::string> out;
    out.swap(Calls());
    return out;
}

}  // namespace test
