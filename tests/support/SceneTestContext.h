#pragma once
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/core/Log.h"

namespace test {

/// An engine with every platform and game type installed, a fixed frame time, and a log
/// capture. `Step(n)` runs n frames.
class SceneTestContext {
public:
    explicit SceneTestContext(float dt = 1.0f / 60.0f, platform::ProjectSettings settings = {});
    ~SceneTestContext();

    platform::Engine& Engine() { return *m_engine; }
    platform::World& World() { return m_engine->GetWorld(); }
    platform::LogCapture& Log() { return m_log; }
    void Step(int frames = 1);
    /// Steps until `seconds` of game time have passed.
    void StepSeconds(float seconds);
    float Dt() const { return m_dt; }

private:
    platform::LogCapture m_log;
    std::unique_ptr<platform::Engine> m_engine;
    float m_dt;
};

}  // namespace test
