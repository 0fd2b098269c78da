#pragma once

namespace platform {

/// SIGTERM and SIGINT as a request to stop: the handler only raises a flag, and the run
/// loops look at it between frames, so a save in progress always completes and the
/// program ends through its normal way out. A second signal of the same kind ends the
/// program at once (the default action is put back after the first).
class StopSignal {
public:
    static void Install();
    static bool Requested();
    /// Raises the flag as a signal would (for code that has its own reason to stop).
    static void Request();
    static void Clear();
};

}  // namespace platform
