#pragma once
#include <functional>
#include <memory>

#include "app/DriverTask.h"

namespace app {

/// Runs frames: a number of them, a span of game seconds, or until a condition holds
/// (checked before the first frame and after each one) or a span of seconds passes.
class DriverStepTask : public DriverTask {
public:
    static std::unique_ptr<DriverStepTask> Frames(long long frames, DriverStatus status);
    static std::unique_ptr<DriverStepTask> Seconds(double seconds, DriverStatus status);
    static std::unique_ptr<DriverStepTask> Until(std::function<bool()> condition, double maxSeconds, DriverStatus status);

    bool Done() const override;
    void BeforeFrame(float dt) override;
    void AfterFrame(const DriverFrame& frame) override;
    void Reply(nlohmann::json& out) const override;

private:
    explicit DriverStepTask(DriverStatus status) : m_status(std::move(status)) {}

    DriverStatus m_status;
    long long m_framesLeft = -1;  // -1: not counting frames
    double m_seconds = -1.0;      // -1: no time limit
    double m_elapsed = 0.0;
    std::function<bool()> m_condition;
    bool m_reached = false;
};

}  // namespace app
