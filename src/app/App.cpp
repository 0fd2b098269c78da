#include "app/App.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <fmt/format.h>
#include <string>

#include "app/AdNetworkSetup.h"
#include "app/AutoplayBot.h"
#include "app/CharacterWatch.h"
#include "app/DriverClock.h"
#include "app/FrameClock.h"
#include "app/ContentFolder.h"
#include "app/DriverRun.h"
#include "app/WindowedRun.h"
#include "cartbrawl/GameModule.h"
#include "cartbrawl/ui/LevelSelector.h"
#include "platform/engine/Platform.h"
#include "platform/core/DataError.h"
#include "platform/engine/Engine.h"
#include "platform/core/LocalTime.h"
#include "platform/core/Random.h"
#include "platform/core/StopSignal.h"
#include "platform/engine/Content.h"
#include "platform/engine/ContentValidator.h"
#include "platform/data/ProjectSettingsLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/SocialService.h"
#include "platform/core/Log.h"
#include "platform/services/DataFolder.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/NotificationService.h"
#include "platform/services/PreferenceStore.h"

namespace app {
namespace {

void Error(const std::string& line) { std::fprintf(stderr, "%s%s\n", CommandLine::kErrorPrefix, line.c_str()); }

/// Held for the life of the process: one game per data folder.
platform::DataFolderLock& FolderLock() {
    static platform::DataFolderLock lock;
    return lock;
}

int Validate(const CommandLine& options) {
    std::filesystem::path dir;
    if (options.validateDir) {
        dir = *options.validateDir;
    } else {
        const ContentFolder::Result content = ContentFolder::Resolve(options.contentDir);
        if (content.dir.empty()) {
            Error(content.error);
            return 1;
        }
        dir = content.dir;
    }
    platform::Engine engine;
    platform::InstallPlatform(engine);
    com::zarvo::cartbrawl::InstallGame(engine);
    platform::ContentValidator::Report report = platform::ContentValidator::Validate(engine, dir);
    // The level order asks for scenes by build index; a build without them would fail
    // only when a player gets that far.
    if (const std::string order = LevelSelector::CheckBuild(static_cast<int>(engine.Settings().scenes.size()));
        !order.empty())
        report.errors.push_back("project.json: scenes: " + order);
    for (const std::string& e : report.errors) Error(e);
    if (!report.errors.empty()) {
        Error(fmt::format("{} error{} in {}", report.errors.size(), report.errors.size() == 1 ? "" : "s", dir.string()));
        return 1;
    }
    std::printf("%s: %d files checked, no errors\n", dir.string().c_str(), report.filesChecked);
    return 0;
}

/// The build index `--scene` names: a scene name first, else a build index.
int StartScene(const platform::SceneSource& scenes, const std::string& wanted) {
    if (const int byName = scenes.IndexOf(wanted); byName >= 0) return byName;
    int index = -1;
    const char* end = wanted.data() + wanted.size();
    const auto [ptr, ec] = std::from_chars(wanted.data(), end, index);
    if (ec == std::errc() && ptr == end && index >= 0 && index < scenes.Count()) return index;
    return -1;
}

}  // namespace

int Run(const CommandLine& options) {
    platform::Log::SetProgramName("cartbrawl");
    try {
        if (options.validate) return Validate(options);
        const ContentFolder::Result content = ContentFolder::Resolve(options.contentDir);
        if (content.dir.empty()) {
            Error(content.error);
            return 1;
        }
        if (options.listScenes) {
            const platform::ProjectSettings settings = platform::ProjectSettingsLoader::Load(content.dir / "project.json");
            for (std::size_t i = 0; i < settings.scenes.size(); ++i)
                std::printf("%zu %s\n", i, settings.scenes[i].name.c_str());
            for (std::size_t i = 0; i < settings.developmentScenes.size(); ++i)
                std::printf("%zu %s (development only)\n", settings.scenes.size() + i, settings.developmentScenes[i].name.c_str());
            return 0;
        }

        // Before any window: the stop request is ours to handle in every kind of run
        // (SDL then leaves these signals alone).
        platform::StopSignal::Install();

        // What the game writes (progress, analytics) lives in the data folder.
        const auto dataDir = platform::DataFolder::Open(options.dataDir);
        if (!dataDir) return 1;
        if (options.notifications) {
            platform::NotificationService::OpenReadOnly(*dataDir);
            std::fputs(platform::NotificationService::Describe().c_str(), stdout);
            return 0;
        }
        std::string lockError;
        FolderLock() = platform::DataFolderLock::Acquire(*dataDir, lockError);
        if (!FolderLock().Held()) {
            Error(lockError);
            return 1;
        }
        platform::PreferenceStore::OpenInstance(*dataDir);
        platform::AnalyticsService::SetOutputFile((*dataDir / "analytics.jsonl").string());
        platform::SocialService::SetOutputFile((*dataDir / "social.jsonl").string());

        // On the heap: in the browser the page's frames go on using it after Run returns.
        auto engineOwner = std::make_unique<platform::Engine>();
        platform::Engine& engine = *engineOwner;
        platform::InstallPlatform(engine);
        com::zarvo::cartbrawl::InstallGame(engine);
        if (options.seed) platform::Random::Seed(*options.seed);
        platform::LoadContent(engine, content.dir);
        if (options.development) {
            platform::ProjectSettings settings = engine.Settings();
            settings.developmentBuild = true;
            engine.SetSettings(std::move(settings));
        }
        // A person closes the ads in a window; the bot, the driver and headless runs do not wait for one.
        if (std::string error = AdNetworkSetup::Install(options, !options.headless && !options.autoplay && !options.driver);
            !error.empty()) {
            Error(error);
            return 1;
        }
        const auto clockStart = options.clock ? platform::LocalTime::ParseIso(*options.clock) : std::nullopt;
        std::optional<DriverClock> wallClock;
        if (options.headless && !options.driver) {
            engine.AddSystem(std::make_unique<FrameClock>(clockStart.value_or(std::chrono::system_clock::now())));
        } else if (clockStart && !options.driver) {
            wallClock.emplace();
            wallClock->Set(*options.clock);
        }
        // Reminders that came due while the game was closed are delivered (on the clock just
        // set) before the start-up replaces them.
        platform::NotificationService::Open(*dataDir);
        const platform::SceneSource& scenes = *engine.GetSceneSource();
        if (scenes.Count() == 0) {
            Error("project.json lists no scenes");
            return 1;
        }
        int start = 0;
        if (options.scene) {
            start = StartScene(scenes, *options.scene);
            if (start < 0) {
                Error("scene \"" + *options.scene + "\" is not in the build (see --list-scenes)");
                return 1;
            }
        }
        engine.RequestSceneLoad(start);
        // In the browser a windowed run only starts the page's frames, which go on using the
        // engine after Run has returned: from there on it is theirs.
        const auto handOverIfWindowed = [&] {
            if (WindowedRunOutlivesCall()) static_cast<void>(engineOwner.release());
        };
        if (options.driver) {
            handOverIfWindowed();
            return RunDriver(engine, options, content.dir);
        }

        if (options.autoplay) {
            platform::InputSystem* input = engine.FindSystem<platform::InputSystem>();
            if (!input) {
                Error("--autoplay needs the input system");
                return 1;
            }
            AutoplayBot& bot = AutoplayBot::Install(engine, input->Scripted(), options.seed.value_or(0));
            CharacterWatch::Install(engine);
            bot.SetAcceptContinue(options.autoplayContinue);
            if (options.headless) return bot.PlayHeadless(options.matches.value_or(1), options.frames);
        }
        if (!options.headless) {
            handOverIfWindowed();
            return RunWindowed(engine, options);
        }
        const int frames = options.frames.value_or(600);
        for (int i = 0; i < frames && !platform::StopSignal::Requested(); ++i) engine.Frame(1.0f / 60.0f);
        return 0;
    } catch (const platform::DataError& e) {
        Error(e.what());
        return 1;
    }
}

}  // namespace app
