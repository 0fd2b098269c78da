#pragma once
// gfx-internal: an offscreen colour + depth framebuffer, multisampled when asked.

namespace platform {

/// A framebuffer with a colour and a depth renderbuffer, rebuilt when its size or sample
/// count changes. With samples the frame is drawn into multisampled buffers and resolved
/// into the plain colour buffer, which is what is read back and shown.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Makes sure the target is `width` × `height` with `samples` per pixel (0 or 1: none,
    /// more: up to what the driver offers). A sample count the driver refuses falls back
    /// to none; false only when not even the plain target can be made.
    bool Ensure(int width, int height, int samples = 0);
    /// Binds the buffers the frame is drawn into.
    void Bind();
    /// Resolves the multisampled frame into the plain colour buffer (once per frame drawn).
    void Resolve();
    /// The resolved frame's framebuffer, to read or copy from.
    unsigned Framebuffer() const { return m_fbo; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Samples per pixel in use: 0 without multisampling.
    int Samples() const { return m_samples; }
    /// Frees the GL objects (the context must be current).
    void Release();

private:
    bool Build(int width, int height, int samples);

    unsigned m_fbo = 0;
    unsigned m_color = 0;
    unsigned m_depth = 0;
    unsigned m_drawFbo = 0;  // multisampled, when samples are in use
    unsigned m_drawColor = 0;
    unsigned m_drawDepth = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    int m_asked = 0;
    bool m_unresolved = false;
};

}  // namespace platform
