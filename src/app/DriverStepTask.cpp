/*
 * Counts frames, adds up time or tests a condition to decide when a run of frames is over. Each
 * factory sets just the fields its kind needs, and Done tells the kinds apart by them.
 */
#include "app/DriverStepTask.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace app {
namespace {
// Sums of frame lengths drift by a hair; a span counts as run within this much.
constexpr double c_Slack = 1e-6;
}  // namespace

std::unique_ptr<DriverStepTask> DriverStepTask::Frames(long long frames, DriverStatus status) {
    std::unique_ptr<DriverStepTask> task(new DriverStepTask(std::move(status)));
    task->m_framesLeft = frames;
    return task;
}

std::unique_ptr<DriverStepTask> DriverStepTask::Seconds(double seconds, DriverStatus status) {
    std::unique_ptr<DriverStepTask> task(new DriverStepTask(std::move(status)));
    task->m_seconds = seconds;
    return task;
}

std::unique_ptr<DriverStepTask> DriverStepTask::Until(std::function<bool()> condition, double maxSeconds, DriverStatus status) {
    std::unique_ptr<DriverStepTask> task(new DriverStepTask(std::move(status)));
    task->m_seconds = maxSeconds;
    task->m_condition = std::move(condition);
    // A condition that already holds ends the task with no frame run.
    task->m_reached = task->m_condition();
    return task;
}

bool DriverStepTask::Done() const {
    if (m_reached) return true;
    if (m_framesLeft >= 0) return m_framesLeft == 0;
    // Without the slack, a one-second span whose frames summed to 0.9999999 would run one frame
    // too many. A condition that is not met also ends here, and the reply then says "reached" is
    // false.
    return m_elapsed >= m_seconds - c_Slack;
}

void DriverStepTask::BeforeFrame(float dt) { m_elapsed += dt; }

void DriverStepTask::AfterFrame(const DriverFrame&) {
    if (m_framesLeft > 0) --m_framesLeft;
    if (m_condition && m_condition()) m_reached = true;
}

void DriverStepTask::Reply(nlohmann::json& out) const {
    m_status(out);
    if (m_condition) out["reached"] = m_reached;
}

}  // namespace app
