#include "app/WindowedRun.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "platform/core/StopSignal.h"
#include "platform/engine/Engine.h"

#if CARTBRAWL_HAVE_GFX
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"
#include "platform/gfx/SdlHaptics.h"
#include "platform/gfx/Screenshot.h"
#include "platform/input/InputSystem.h"
#endif

namespace app {

#if CARTBRAWL_HAVE_GFX
namespace {
// Frees the renderer while its context is alive, whatever way the run ends.
struct ShutdownGuard {
    platform::GfxSystem* system;
    ~ShutdownGuard() {
        if (system) system->Shutdown();
    }
};
}  // namespace

int RunWindowed(platform::Engine& engine, const CommandLine& options, FrameHooks* hooks) {
    using Clock = std::chrono::steady_clock;
    platform::WindowOptions windowOptions;
    // A screenshot run renders offscreen anyway; no need to flash a window on a desktop.
    windowOptions.hidden = options.screenshot.has_value();
    if (options.windowSize) {
        windowOptions.width = options.windowSize->first;
        windowOptions.height = options.windowSize->second;
    }
    std::string error;
    std::unique_ptr<platform::GfxWindow> window = platform::GfxWindow::Open(windowOptions, error);
    if (!window) {
        std::fprintf(stderr, "cartbrawl: %s\n", error.c_str());
        return 1;
    }
    platform::GfxSystem* gfx = platform::GfxSystem::Install(engine, *window, error);
    if (!gfx) {
        std::fprintf(stderr, "cartbrawl: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }
    ShutdownGuard guard{gfx};
    // A device that can rumble vibrates for real; otherwise vibrations stay recorded.
    if (auto rumble = platform::SdlHaptics::OpenFirst()) platform::Haptics::SetBackend(std::move(rumble));
    struct HapticsReset {  // the device closes before SDL shuts down
        ~HapticsReset() { platform::Haptics::SetBackend(nullptr); }
    } hapticsReset;

    // The mouse is the finger, unless the bot plays through the same pointer.
    auto* input = engine.FindSystem<platform::InputSystem>();
    platform::ScriptedPointer* pointer = input && !options.autoplay && !hooks ? &input->Scripted() : nullptr;
    const auto saveFrame = [&window](const std::string& file) -> std::string {
        if (!platform::WritePng(file, window->Width(), window->Height(), window->ReadPixels()))
            return "cannot write \"" + file + "\"";
        return {};
    };

    // Screenshots step a fixed 1/60 s so frame N shows the same thing on every machine.
    const bool fixedStep = options.screenshot.has_value();
    const auto frameBudget = std::chrono::microseconds(16667);
    auto last = Clock::now();
    int frame = 0;
    while (gfx->PumpEvents(pointer) && !platform::StopSignal::Requested()) {
        if (gfx->Paused()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            last = Clock::now();
            continue;
        }
        const auto now = Clock::now();
        const float dt = fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        if (hooks && !hooks->BeforeFrame(dt)) break;
        engine.Frame(dt);
        ++frame;
        if (hooks) hooks->AfterFrame(saveFrame);
        if (options.screenshot && frame == options.screenshotFrame.value_or(1)) {
            const std::vector<unsigned char> pixels = window->ReadPixels();
            if (!platform::WritePng(*options.screenshot, window->Width(), window->Height(), pixels)) {
                std::fprintf(stderr, "cartbrawl: cannot write the screenshot \"%s\"\n", options.screenshot->c_str());
                return 1;
            }
            std::printf("screenshot of frame %d saved to %s\n", frame, options.screenshot->c_str());
            return 0;
        }
        window->Present();
        if (options.frames && frame >= *options.frames) break;
        if (!window->VsyncActive() && !fixedStep) {
            const auto spent = Clock::now() - now;
            if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
        }
    }
    return 0;
}
#else
int RunWindowed(platform::Engine&, const CommandLine&, FrameHooks*) {
    std::fputs("cartbrawl: this build has no window; run with --headless\n", stderr);
    return 1;
}
#endif

bool WindowedRunOutlivesCall() { return false; }

}  // namespace app
