#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "app/DriverTask.h"

namespace platform {
class ScriptedPointer;
}

namespace app {

/// A finger on the screen, fed through the input layer's pointer frame by frame: presses,
/// moves and releases each hold for one frame; a slide moves the finger in a straight line
/// over a span of seconds.
class DriverGestureTask : public DriverTask {
public:
    DriverGestureTask(platform::ScriptedPointer& pointer, DriverStatus status);

    DriverGestureTask& Press(const glm::vec2& at);
    DriverGestureTask& Move(const glm::vec2& to);
    DriverGestureTask& Release();
    DriverGestureTask& Slide(const glm::vec2& from, const glm::vec2& to, double seconds);

    bool Done() const override { return m_next >= m_stages.size(); }
    void BeforeFrame(float dt) override;
    void AfterFrame(const DriverFrame& frame) override;
    void Reply(nlohmann::json& out) const override { m_status(out); }

private:
    enum class Kind { Press, Move, Release, Slide };
    struct Stage {
        Kind kind;
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        double seconds = 0.0;
    };
    platform::ScriptedPointer& m_pointer;
    DriverStatus m_status;
    std::vector<Stage> m_stages;
    std::size_t m_next = 0;
    double m_elapsed = 0.0;
};

}  // namespace app
