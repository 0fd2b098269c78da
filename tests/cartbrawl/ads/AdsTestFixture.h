#pragma once
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/services/SimulatedAdNetwork.h"
#include "support/SceneTestContext.h"

namespace test {

/// The game's ad layer over a fresh local network: the build's ad resources (or a copy of
/// them with one file replaced), a local clock that moves with the frames, and the
/// controller copied from its template. Nobody sits at the screen: the test closes ads.
class AdsTestFixture : public ::testing::Test {
protected:
    static platform::SimulatedAdSettings QuickNetwork();
    explicit AdsTestFixture(platform::ProjectSettings settings = {});
    ~AdsTestFixture() override;

    /// A content folder holding the build's resources with `name` replaced by `json`.
    static std::filesystem::path ContentWith(const std::string& name, const std::string& json);
    /// Copies the controller's template (from `content`, default the build's).
    void CreateController(const std::filesystem::path& content = {});
    /// Runs frames of 1/60 s; the local clock follows.
    void Step(int frames = 1);
    void StepSeconds(double seconds);

    SceneTestContext ctx;
    platform::SimulatedAdNetwork* network = nullptr;
    std::chrono::system_clock::time_point now = std::chrono::system_clock::from_time_t(1798147800);
};

}  // namespace test
