/*
 * Opens an SDL window with an OpenGL ES context, turns SDL events into quit, resize and pointer
 * reports, and carries each frame from an offscreen target to the screen. `Open` has to run first,
 * since it makes the context current and loads the GL pointers the other methods call through. A
 * frame then goes `BeginFrame`, drawing, `EndFrame`, an optional `ReadPixels`, and `Present`. The
 * state lives in `Impl`: SDL handles, the target, the requested sample count, and the held button
 * or finger, which must outlast a single `PumpEvents` call.
 */
#include "platform/gfx/GfxWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <fmt/format.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5_webgl.h>
#endif

#include "platform/core/Log.h"
#include "platform/gfx/FrameTarget.h"
#include "platform/gfx/GlApi.h"
#include "platform/gfx/Screenshot.h"

namespace platform {
using namespace gl;

// Owns the SDL handles and the video subsystem reference. It is created only after SDL video has
// started, so its destructor can undo a half-finished `Open` as well as a complete one.
struct GfxWindow::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    FrameTarget target;
    // The count asked for, with 0 for none. What the target really uses is read from
    // `target.Samples()`, and the two can differ.
    int samples = 0;
    bool vsync = false;
    bool minimised = false;
    bool mouseHeld = false;
    // Means something only while `fingerHeld` is true. The separate flag is needed because no id
    // value is set aside here for "no finger".
    SDL_FingerID finger = 0;
    bool fingerHeld = false;

    ~Impl() {
        if (context) {
            // GL objects can be deleted only while their context is current, so the target goes
            // first, then the context, then the window.
            SDL_GL_MakeCurrent(window, context);
            target.Release();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    glm::ivec2 Drawable() const {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        return {w, h};
    }

    // Window coordinates (top-left origin, maybe scaled on high-density screens) to
    // drawable pixels with the origin at the bottom left.
    glm::vec2 FromWindow(float x, float y) const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        const glm::ivec2 d = Drawable();
        // A window that reports a zero size would divide by zero, so the scale falls back to 1.
        const float sx = ww > 0 ? static_cast<float>(d.x) / ww : 1.0f;
        const float sy = wh > 0 ? static_cast<float>(d.y) / wh : 1.0f;
        // With a 540x960 window on a 1080x1920 drawable both scales are 2, so the point (100, 200)
        // becomes (200, 1920 - 400) = (200, 1520).
        return {x * sx, static_cast<float>(d.y) - y * sy};
    }
    // Finger positions arrive as fractions of the window, so the window size is not needed. On a
    // 1080x1920 drawable (0.25, 0.25) becomes (270, 1440).
    glm::vec2 FromTouch(float nx, float ny) const {
        const glm::ivec2 d = Drawable();
        return {nx * static_cast<float>(d.x), static_cast<float>(d.y) * (1.0f - ny)};
    }
};

GfxWindow::GfxWindow(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
// Defined here rather than in the header because `unique_ptr` needs the complete `Impl` to delete
// it.
GfxWindow::~GfxWindow() = default;

std::unique_ptr<GfxWindow> GfxWindow::Open(const WindowOptions& options, std::string& error) {
    // Desktop Mesa hands out newer contexts than asked for; stay at what a phone has.
    setenv("MESA_GLES_VERSION_OVERRIDE", "3.0", 0);
    // Touch is read from finger events; synthesised mouse events would double every tap.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Tells SDL not to ask an X11 window manager to switch compositing off for this window.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // With no display SDL falls back to its offscreen driver, and the game would play
    // unseen; that driver is for those who ask for it (SDL_VIDEODRIVER=offscreen).
    const char* askedDriver = std::getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not asked.
    const bool asked = askedDriver && *askedDriver;
#if defined(__linux__) && !defined(__ANDROID__)
    const bool x11 = std::getenv("DISPLAY") != nullptr, wayland = std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (!asked && !x11 && !wayland) {
        error = "no display available (DISPLAY is not set); run with --headless, or under xvfb-run";
        return nullptr;
    }
    // Try only the display that is named, so a dead one fails with one clear reason.
    if (!asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland,x11" : "x11");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = fmt::format("no display available ({}); run with --headless, or under xvfb-run",
                            SDL_GetError());
        return nullptr;
    }
    // The driver name can be null, and building a `std::string` from null is undefined.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (!asked && (driver == "offscreen" || driver == "dummy")) {
        // No `Impl` exists yet to release the subsystem, so this exit does it by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display available; run with --headless, or under xvfb-run";
        return nullptr;
    }
    // From here on each early return destroys `impl`, which releases whatever has been made so
    // far.
    auto impl = std::make_unique<Impl>();
    // SDL reads these attributes while it creates the window and context, so they must all be set
    // before `SDL_CreateWindow`.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The window's own buffer needs no depth, because `Present` copies nothing but colour into it.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    options.width, options.height, flags);
    if (!impl->window) {
        error = fmt::format("cannot open a window: {}", SDL_GetError());
        return nullptr;
    }
    // Creating the context also makes it current, which `gl::Load` and the target below depend on.
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = fmt::format("cannot create an OpenGL ES 3.0 context: {}", SDL_GetError());
        return nullptr;
    }
    std::string missing;
    // The GL pointers are null until this succeeds, so it comes before the first GL call.
    if (!gl::Load(missing)) {
        error = fmt::format("the OpenGL ES context lacks {}", missing);
        return nullptr;
    }
    // True only if vsync was wanted and SDL accepted the interval, so `VsyncActive` reports the
    // outcome and not the wish.
    impl->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // Measured from the drawable, not from `options`: a 540x960 window can have 1080x1920 pixels
    // on a high-density screen.
    const glm::ivec2 d = impl->Drawable();
    if (!impl->target.Ensure(d.x, d.y)) {
        error = "the OpenGL ES context cannot make an offscreen frame";
        return nullptr;
    }
    // The constructor is private, which `std::make_unique` could not reach.
    return std::unique_ptr<GfxWindow>(new GfxWindow(std::move(impl)));
}

// Empties the SDL queue into a fresh result, keeping pointer changes in arrival order. Mouse and
// finger share one pointer stream, so whichever is held first shuts the other out until it is
// released.
WindowEvents GfxWindow::PumpEvents() {
    WindowEvents out;
    Impl& m = *m_impl;
    SDL_Event e;
    auto setMinimised = [&](bool minimised) { m.minimised = minimised; };
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_KEYDOWN:
            // Esc on a desktop, the back key on a phone: both leave the game.
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) out.quit = true;
            break;
        case SDL_WINDOWEVENT:
            // The close button quits on its own event, not only once SDL turns it into a quit.
            if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                out.quit = true;
            else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                out.resized = true;
            else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                setMinimised(true);
            else if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                setMinimised(false);
            break;
        case SDL_APP_WILLENTERBACKGROUND: setMinimised(true); break;
        case SDL_APP_DIDENTERFOREGROUND: setMinimised(false); break;
        case SDL_MOUSEBUTTONDOWN:
            // While a finger is held a click is dropped and `mouseHeld` stays false, so the
            // matching release is dropped too and no `Up` appears without its `Down`.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || m.fingerHeld) break;
            m.mouseHeld = true;
            out.pointer.push_back({PointerEvent::Kind::Down, m.FromWindow(e.button.x, e.button.y)});
            break;
        case SDL_MOUSEMOTION:
            // Motion passes with no button held, so a mouse also reports hovering; a finger
            // reports moves only between its own down and up.
            if (e.motion.which == SDL_TOUCH_MOUSEID || m.fingerHeld) break;
            out.pointer.push_back({PointerEvent::Kind::Move, m.FromWindow(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m.mouseHeld) break;
            m.mouseHeld = false;
            out.pointer.push_back({PointerEvent::Kind::Up, m.FromWindow(e.button.x, e.button.y)});
            break;
        // The first finger down is the pointer until it lifts; other fingers are ignored.
        case SDL_FINGERDOWN:
            // A finger that lands during a mouse drag stays ignored even after the button is
            // released, since its later events fail the `fingerHeld` test.
            if (m.fingerHeld || m.mouseHeld) break;
            m.fingerHeld = true;
            m.finger = e.tfinger.fingerId;
            out.pointer.push_back({PointerEvent::Kind::Down, m.FromTouch(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERMOTION:
            if (!m.fingerHeld || e.tfinger.fingerId != m.finger) break;
            out.pointer.push_back({PointerEvent::Kind::Move, m.FromTouch(e.tfinger.x, e.tfinger.y)});
            break;
        case SDL_FINGERUP:
            if (!m.fingerHeld || e.tfinger.fingerId != m.finger) break;
            m.fingerHeld = false;
            out.pointer.push_back({PointerEvent::Kind::Up, m.FromTouch(e.tfinger.x, e.tfinger.y)});
            break;
        default: break;
        }
    }
    return out;
}

int GfxWindow::Width() const { return m_impl->Drawable().x; }
int GfxWindow::Height() const { return m_impl->Drawable().y; }
bool GfxWindow::Minimised() const { return m_impl->minimised; }
bool GfxWindow::VsyncActive() const { return m_impl->vsync; }

std::string GfxWindow::RendererName() const {
#ifdef __EMSCRIPTEN__
    // A browser names every renderer "WebKit WebGL"; its debug extension tells the real one.
    if (emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "WEBGL_debug_renderer_info")) {
        constexpr GLenum kUnmaskedRenderer = 0x9246;
        if (char* name = emscripten_webgl_get_parameter_utf8(kUnmaskedRenderer)) {
            std::string out(name);
            // The returned string is allocated for the caller, so it is freed once copied.
            std::free(name);
            return out;
        }
    }
#endif
    // Also reached in a browser when the extension is unavailable or gives no name.
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? r : "";
}

void GfxWindow::SetMultisampling(int samples) {
    // One sample or fewer means no multisampling: 1 and -2 both become 0, while 4 stays 4.
    m_impl->samples = samples > 1 ? samples : 0;
    const glm::ivec2 d = m_impl->Drawable();
    // Rebuilt at once rather than at the next `BeginFrame`, so `Multisampling` can report the
    // count obtained straight after this call.
    if (!m_impl->target.Ensure(d.x, d.y, m_impl->samples)) Log::Error("window: cannot make the offscreen frame");
}

int GfxWindow::Multisampling() const { return m_impl->target.Samples(); }

std::string GfxWindow::GlVersion() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // Gives the version followed by the renderer in brackets, with "?" for a string the context
    // does not return.
    return fmt::format("{} ({})", v ? v : "?", r ? r : "?");
}

void GfxWindow::BeginFrame() {
    // The size is read afresh each frame, so a resize takes effect here even if the caller ignores
    // `WindowEvents::resized`.
    const glm::ivec2 d = m_impl->Drawable();
    if (!m_impl->target.Ensure(d.x, d.y, m_impl->samples)) Log::Error("window: cannot resize the offscreen frame");
    m_impl->target.Bind();
}

void GfxWindow::EndFrame() { m_impl->target.Resolve(); }

std::vector<unsigned char> GfxWindow::ReadPixels() const {
    m_impl->target.Resolve();
    const FrameTarget& t = m_impl->target;
    // Four bytes per pixel, so 540x960 needs 2,073,600. The cast comes first so that the product
    // is computed in `size_t` rather than `int`.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(t.Width()) * t.Height() * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.Framebuffer());
    // Rows are written without padding, which is the layout the buffer was sized for. This setting
    // and the read binding stay changed after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, t.Width(), t.Height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL returns the bottom row first, while callers expect the top one.
    FlipRowsOpaque(pixels, t.Width(), t.Height());
    return pixels;
}

void GfxWindow::Finish() { glFinish(); }

void GfxWindow::Present() {
    m_impl->target.Resolve();
    const FrameTarget& t = m_impl->target;
    const glm::ivec2 d = m_impl->Drawable();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.Framebuffer());
    // Framebuffer 0 is the window's own. It stays bound for drawing afterwards, so the next frame
    // needs `BeginFrame` to get back to the target.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // At equal sizes this is a pixel-for-pixel copy. If the drawable has changed since
    // `BeginFrame`, the frame is stretched to the new size for this one present.
    glBlitFramebuffer(0, 0, t.Width(), t.Height(), 0, 0, d.x, d.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(m_impl->window);
}

}  // namespace platform
