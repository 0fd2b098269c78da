#pragma once
#include "app/WindowedRun.h"

namespace app {

class DriverInput;
class DriverSession;

/// Runs driver commands between the window's frames: waiting lines are handled while no
/// command takes frames; the run ends once `quit` came, or the input ended, and nothing is
/// pending.
class DriverWindowHooks : public FrameHooks {
public:
    explicit DriverWindowHooks(DriverSession& session);

    bool BeforeFrame(float dt) override;
    void AfterFrame(const std::function<std::string(const std::string&)>& screenshot) override;

private:
    DriverSession& m_session;
    DriverInput& m_input;
};

}  // namespace app
