// The browser's version of the windowed run: the page's animation frames drive the loop
// (no blocking loop, so no ASYNCIFY), and each frame does exactly what a desktop frame does.
#include "app/WindowedRun.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/gfx/GfxSystem.h"
#include "platform/gfx/GfxWindow.h"
#include "platform/input/InputSystem.h"

namespace app {
namespace {

struct BrowserLoop {
    platform::Engine* engine = nullptr;
    std::unique_ptr<platform::GfxWindow> window;
    platform::GfxSystem* gfx = nullptr;
    platform::ScriptedPointer* pointer = nullptr;
    FrameHooks* hooks = nullptr;
    double lastMs = 0;
};

void RunFrame(void* arg) {
    auto& loop = *static_cast<BrowserLoop*>(arg);
    if (!loop.gfx->PumpEvents(loop.pointer)) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now();
    if (loop.gfx->Paused()) {
        loop.lastMs = now;  // a hidden page holds game time
        return;
    }
    const float dt = static_cast<float>((now - loop.lastMs) / 1000.0);
    loop.lastMs = now;
    if (loop.hooks && !loop.hooks->BeforeFrame(dt)) return;
    loop.engine->Frame(dt);
    if (loop.hooks) loop.hooks->AfterFrame([](const std::string&) { return std::string("no screenshots in the browser"); });
    loop.window->Present();
}

}  // namespace

int RunWindowed(platform::Engine& engine, const CommandLine& options, FrameHooks* hooks) {
    // Lives as long as the page: the loop outlives this call. The page's driver shares the
    // pointer with the player's finger (browser tests touch the page for real).
    static BrowserLoop loop;
    platform::WindowOptions windowOptions;
    std::string error;
    loop.window = platform::GfxWindow::Open(windowOptions, error);
    if (!loop.window) {
        std::fprintf(stderr, "cartbrawl: %s\n", error.c_str());
        return 1;
    }
    loop.gfx = platform::GfxSystem::Install(engine, *loop.window, error);
    if (!loop.gfx) {
        std::fprintf(stderr, "cartbrawl: the renderer cannot start: %s\n", error.c_str());
        return 1;
    }
    loop.engine = &engine;
    loop.hooks = hooks;
    auto* input = engine.FindSystem<platform::InputSystem>();
    loop.pointer = input && !options.autoplay ? &input->Scripted() : nullptr;
    loop.lastMs = emscripten_get_now();
    // No simulated infinite loop: that unwinds the stack with a JavaScript exception, which
    // WebAssembly's exception handling runs every destructor on the way for. This returns at
    // once, and the page's frames run the game from here on.
    emscripten_set_main_loop_arg(RunFrame, &loop, 0, false);
    return 0;
}

bool WindowedRunOutlivesCall() { return true; }

}  // namespace app
