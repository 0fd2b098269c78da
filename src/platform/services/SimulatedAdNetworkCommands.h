#pragma once

namespace platform {

/// The "ads" command of outside inspection (the test driver), answered by the installed
/// simulated network: {"cmd": "ads"} tells its state; "do" acts as the person at the
/// screen: "close" (now, whatever the progress), "press_close" (only once the close button
/// is there), "earn_reward"; "settings": "KEY=VALUE,..." changes its behaviour.
class SimulatedAdNetworkCommands {
public:
    static void Register();
};

}  // namespace platform
