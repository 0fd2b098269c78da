/*
 * Gives each ads test its own simulated network and a clock that moves only with the test's
 * frames. The constructor resets the state the ad classes keep in statics, CreateController builds
 * the controller, and Step moves the local clock and the engine forward together.
 */
#include "AdsTestFixture.h"

#include <cmath>
#include <fstream>
#include <unistd.h>

#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobController.h"
#include "cartbrawl/ads/AdmobInitializer.h"
#include "cartbrawl/ads/AdmobTestDevices.h"
#include "platform/core/LocalClock.h"
#include "platform/data/ContentDir.h"

namespace test {

platform::SimulatedAdSettings AdsTestFixture::QuickNetwork() {
    platform::SimulatedAdSettings s;
    s.initDelay = 0.1f;
    s.fill = 1.0f;
    s.latency = 0.5f;
    s.autoClose = false;
    s.rewardedLength = 3.0f;
    s.interstitialLength = 3.0f;
    s.closeAfter = 1.0f;
    return s;
}

AdsTestFixture::AdsTestFixture(platform::ProjectSettings settings) : ctx(1.0f / 60.0f, std::move(settings)) {
    com::zarvo::ads::AdmobInitializer::ResetForTests();
    com::zarvo::ads::AdmobTestDevices::ResetForTests();
    com::zarvo::ads::AdmobConfig::SetInstance(nullptr);
    platform::SetContentDir(CARTBRAWL_SOURCE_CONTENT);
    network = &platform::SimulatedAdNetwork::InstallNew(QuickNetwork());
    platform::LocalClock::Set([this] { return now; });
}

AdsTestFixture::~AdsTestFixture() {
    // The clock function captured this object, so it must be removed before the object is gone.
    platform::LocalClock::Set({});
    com::zarvo::ads::AdmobConfig::SetInstance(nullptr);
    platform::SetContentDir(CARTBRAWL_SOURCE_CONTENT);
}

std::filesystem::path AdsTestFixture::ContentWith(const std::string& name, const std::string& json) {
    static int n = 0;
    // The process id and the counter keep the folders of parallel runs and repeated calls apart.
    const auto dir = std::filesystem::temp_directory_path() / ("ads_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::create_directories(dir);
    std::filesystem::copy(std::filesystem::path(CARTBRAWL_SOURCE_CONTENT) / "resources", dir / "resources",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    std::ofstream(dir / "resources" / (name + ".json")) << json;
    return dir;
}

void AdsTestFixture::CreateController(const std::filesystem::path& content) {
    // An empty path keeps the current content; a switch has to come before Create for the
    // controller to be built from it.
    if (!content.empty()) platform::SetContentDir(content);
    com::zarvo::ads::AdmobController::Create();
    ASSERT_NE(com::zarvo::ads::AdmobController::Instance(), nullptr);
}

void AdsTestFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // Advanced first, so code running in the frame already sees the new time.
        now += std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(ctx.Dt()));
        ctx.Step();
    }
}

void AdsTestFixture::StepSeconds(double seconds) { Step(static_cast<int>(std::ceil(seconds / ctx.Dt() - 1e-4))); }

}  // namespace test
