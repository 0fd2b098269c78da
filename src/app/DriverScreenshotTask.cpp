/*
 * Has the frame just run save itself and keeps the outcome for the reply.
 */
#include "app/DriverScreenshotTask.h"

#include <nlohmann/json.hpp>

namespace app {

void DriverScreenshotTask::AfterFrame(const DriverFrame& frame) {
    m_error = frame.screenshot ? frame.screenshot(m_file) : std::string("needs a window; run without --headless");
    if (!m_error.empty()) m_error = "screenshot: " + m_error;
    // Set on failure too, so the task ends and its error is sent.
    m_saved = true;
}

void DriverScreenshotTask::Reply(nlohmann::json& out) const {
    m_status(out);
    out["file"] = m_file;
}

}  // namespace app
