#pragma once
#include <chrono>

#include "platform/engine/EngineSystem.h"

namespace app {

/// The local clock of a headless run: it starts at a given time and moves with the frames'
/// time, so a seeded run meets the same ad cooldowns however fast the machine plays it.
/// The real clock comes back on destruction.
class FrameClock : public platform::EngineSystem {
public:
    explicit FrameClock(std::chrono::system_clock::time_point start);
    ~FrameClock() override;
    void BeginFrame(float realDt) override;

private:
    std::chrono::system_clock::time_point m_now;
};

}  // namespace app
