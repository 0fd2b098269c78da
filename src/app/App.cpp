#include "app/App.h"

#include <cstdio>

#include "cartbrawl/GameModule.h"
#include "platform/Platform.h"
#include "platform/core/DataError.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

namespace app {

int Run(const CommandLine& options) {
    try {
        platform::Engine engine;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        if (options.seed) platform::Random::Seed(*options.seed);
        if (!options.headless) {
            std::fputs("cartbrawl: this build has no window yet; run with --headless\n", stderr);
            return 1;
        }
        const int frames = options.frames.value_or(600);
        for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
        return 0;
    } catch (const platform::DataError& e) {
        std::fprintf(stderr, "cartbrawl: %s\n", e.what());
        return 1;
    }
}

}  // namespace app
