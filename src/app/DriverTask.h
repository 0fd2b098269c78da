#pragma once
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace app {

/// What a frame offers a task once it has run (the window can save what it shows).
struct DriverFrame {
    /// Saves a PNG of the frame just drawn; empty on success, else why not. Empty in
    /// headless runs.
    std::function<std::string(const std::string& file)> screenshot;
};

/// A driver command that takes frames to carry out (steps, gestures, screenshots). The
/// session runs frames while it is not `Done`, then replies with `Reply`, or with `Error`
/// when that is not empty.
class DriverTask {
public:
    virtual ~DriverTask() = default;
    virtual bool Done() const = 0;
    /// Before each frame; `dt` is the frame's length in seconds.
    virtual void BeforeFrame(float dt) { (void)dt; }
    virtual void AfterFrame(const DriverFrame& frame) { (void)frame; }
    virtual void Reply(nlohmann::json& out) const = 0;
    virtual std::string Error() const { return {}; }
};

/// Fills a reply with where the run stands: frame, time, scene, scene_index.
using DriverStatus = std::function<void(nlohmann::json& out)>;

}  // namespace app
