#pragma once
#include <functional>

#include "platform/engine/EngineSystem.h"

namespace platform {

/// Delivers the ad network's notifications at the start of every frame, and suspends the
/// application while a full-screen ad covers the screen, as a phone does: `setPaused(true)`
/// when an ad comes up (the pause notification goes out and game time holds), `false` when
/// it goes away.
class AdNetworkPump : public EngineSystem {
public:
    explicit AdNetworkPump(std::function<void(bool)> setPaused) : m_setPaused(std::move(setPaused)) {}
    void BeginFrame(float realDt) override;

private:
    std::function<void(bool)> m_setPaused;
    bool m_suspended = false;
};

}  // namespace platform
