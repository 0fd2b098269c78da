#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

/// How the game window opens. Portrait phone proportions by default.
struct WindowOptions {
    std::string title = "Cartbrawl";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool vsync = true;
    /// Hidden windows still render (screenshots, tests); they are never shown.
    bool hidden = false;
};

/// One pointer change seen by the window, in drawable pixels, origin bottom-left, y up.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    glm::vec2 position;
};

/// What happened since the last `PumpEvents`.
struct WindowEvents {
    bool quit = false;
    bool resized = false;
    std::vector<PointerEvent> pointer;
};

/// The SDL window with its OpenGL ES 3.0 context. Every frame is drawn into an offscreen
/// target of the drawable's size, so pixels read back the same whether the window is
/// shown, hidden or covered; `Present` copies it to the window and swaps.
class GfxWindow {
public:
    /// Opens the window; null with `error` set when there is no display or no ES 3.0 context.
    static std::unique_ptr<GfxWindow> Open(const WindowOptions& options, std::string& error);
    ~GfxWindow();
    GfxWindow(const GfxWindow&) = delete;
    GfxWindow& operator=(const GfxWindow&) = delete;

    WindowEvents PumpEvents();
    /// Size of the drawable in pixels.
    int Width() const;
    int Height() const;
    /// Minimised or sent to the background (the game pauses while it is).
    bool Minimised() const;
    /// Whether the swap waits for the display's refresh.
    bool VsyncActive() const;
    /// The GL version string of the context (for logs).
    std::string GlVersion() const;
    /// The GL renderer's name (GL_RENDERER), e.g. to tell a software renderer.
    std::string RendererName() const;

    /// Samples per pixel to draw with from the next frame on (0 or 1: none). Capped at what
    /// the driver offers; a count it refuses draws without multisampling.
    void SetMultisampling(int samples);
    /// Samples per pixel the frame is drawn with: 0 without multisampling.
    int Multisampling() const;

    /// Binds the offscreen target (resized to the drawable when needed) as the frame to draw.
    void BeginFrame();
    /// Ends drawing the frame: a multisampled frame is resolved into the one read and shown.
    void EndFrame();
    /// The current frame's pixels, top row first, RGBA with alpha 255. Call before `Present`.
    std::vector<unsigned char> ReadPixels() const;
    /// Waits until the GPU has finished every command so far (timing).
    void Finish();
    /// Copies the frame to the window and swaps buffers.
    void Present();

private:
    struct Impl;
    explicit GfxWindow(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
