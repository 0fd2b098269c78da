#pragma once
// gfx-internal: an offscreen colour + depth framebuffer.

namespace platform {

/// A framebuffer with a colour and a depth renderbuffer, rebuilt when its size changes.
class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Makes sure the target is `width` × `height`; false when the driver refuses it.
    bool Ensure(int width, int height);
    void Bind() const;
    unsigned Framebuffer() const { return m_fbo; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// Frees the GL objects (the context must be current).
    void Release();

private:
    unsigned m_fbo = 0;
    unsigned m_color = 0;
    unsigned m_depth = 0;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace platform
