#pragma once
#include <glm/glm.hpp>

namespace platform {

/// What happened to the primary pointer since the last sample.
struct PointerSample {
    bool down = false;  // pressed at least once
    bool held = false;  // held now, or pressed during the interval
    bool up = false;    // released at least once
    glm::vec2 position{0.0f};
};

/// Where pointer input comes from: the window's events, or a script.
class PointerSource {
public:
    virtual ~PointerSource() = default;
    /// Called once a frame; returns and forgets what happened since the last call.
    virtual PointerSample Sample() = 0;
};

}  // namespace platform
