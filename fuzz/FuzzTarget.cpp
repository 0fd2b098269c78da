/*
 * Builds one engine on the first call, with the log silenced before the rest of the set-up can
 * write to it, and keeps it so that later inputs skip this work.
 */
#include "FuzzTarget.h"

#include <memory>

#include "cartbrawl/GameModule.h"
#include "platform/core/Log.h"
#include "platform/engine/Content.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Platform.h"

namespace fuzz {

void Setup() {
    static std::unique_ptr<platform::Engine> engine = [] {
        platform::Log::SetSink([](const platform::LogLine&) {});
        auto e = std::make_unique<platform::Engine>();
        platform::InstallPlatform(*e);
        com::zarvo::cartbrawl::InstallGame(*e);
        platform::LoadContent(*e, CARTBRAWL_SOURCE_CONTENT);
        return e;
    }();
}

}  // namespace fuzz
