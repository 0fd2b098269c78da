#pragma once
#include <string>

#include "app/DriverTask.h"

namespace app {

/// Saves a PNG of the next frame the window draws.
class DriverScreenshotTask : public DriverTask {
public:
    DriverScreenshotTask(std::string file, DriverStatus status) : m_file(std::move(file)), m_status(std::move(status)) {}

    bool Done() const override { return m_saved; }
    void AfterFrame(const DriverFrame& frame) override;
    void Reply(nlohmann::json& out) const override;
    std::string Error() const override { return m_error; }

private:
    std::string m_file;
    DriverStatus m_status;
    bool m_saved = false;
    std::string m_error;
};

}  // namespace app
