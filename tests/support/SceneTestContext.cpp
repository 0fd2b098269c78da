/*
 * Builds an engine for tests and advances it by a fixed frame time, with a constant random seed
 * set before the platform and then the game are installed.
 */
#include "support/SceneTestContext.h"

#include <cmath>

#include "cartbrawl/GameModule.h"
#include "platform/engine/Platform.h"
#include "platform/core/Random.h"

namespace test {

SceneTestContext::SceneTestContext(float dt, platform::ProjectSettings settings)
    : m_engine(std::make_unique<platform::Engine>(std::move(settings))), m_dt(dt) {
    platform::Random::Seed(1234);
    platform::InstallPlatform(*m_engine);
    com::zarvo::cartbrawl::InstallGame(*m_engine);
}

SceneTestContext::~SceneTestContext() { m_engine.reset(); }

void SceneTestContext::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_engine->Frame(m_dt);
}

void SceneTestContext::StepSeconds(float seconds) {
    // Subtracting 1e-4 absorbs float error before rounding up: 0.5 s at 1/60 stays 30 frames.
    Step(static_cast<int>(std::ceil(seconds / m_dt - 1e-4f)));
}

}  // namespace test
