#pragma once
#include <functional>
#include <string>

#include "app/CommandLine.h"

namespace platform {
class Engine;
}

namespace app {

/// Work done between the window's frames (the test driver). While hooks are given the
/// mouse does not move the pointer: the hooks do.
class FrameHooks {
public:
    virtual ~FrameHooks() = default;
    /// Before each frame, with its length; false ends the run.
    virtual bool BeforeFrame(float dt) = 0;
    /// After each frame is drawn, before it is shown; `screenshot` saves it as a PNG and
    /// answers an empty string, or why it could not.
    virtual void AfterFrame(const std::function<std::string(const std::string& file)>& screenshot) = 0;
};

/// Plays `engine` (installed, content loaded) in a window until it is closed, `--frames`
/// have run, or the `--screenshot` frame was saved. Returns the exit code; without a
/// display it says so in one line and returns 1.
int RunWindowed(platform::Engine& engine, const CommandLine& options, FrameHooks* hooks = nullptr);

/// Whether the run goes on after `RunWindowed` has returned: in the browser it only starts
/// the page's frames, which use the engine (and the hooks) until the page closes.
bool WindowedRunOutlivesCall();

}  // namespace app
