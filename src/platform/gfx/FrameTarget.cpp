/*
 * Owns an offscreen framebuffer and, when multisampling is in use, a second one that takes the
 * drawing. Ensure comes first and rebuilds both when the request changes; each frame then goes
 * through Bind, the drawing, and Resolve, which copies the samples down into the plain buffer. All
 * of it, the destructor included, calls GL and needs the context current.
 */
#include "platform/gfx/FrameTarget.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/gfx/GlApi.h"

namespace platform {
using namespace gl;

namespace {
// A framebuffer of one colour and one depth renderbuffer; false (nothing left behind)
// when the driver cannot complete it.
bool MakeBuffers(int width, int height, int samples, unsigned& fbo, unsigned& color, unsigned& depth) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    // Clears errors left by earlier calls, so that the check below judges these buffers alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // With 0 samples this makes an ordinary single-sample buffer, so one path serves both kinds.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // A refused size or sample count shows up as a GL error, an unsupported combination as an
    // incomplete status; either one counts as failure.
    const bool complete = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    return false;
}
}  // namespace

FrameTarget::~FrameTarget() { Release(); }

void FrameTarget::Release() {
    for (unsigned* fbo : {&m_fbo, &m_drawFbo})
        if (*fbo) glDeleteFramebuffers(1, fbo);
    for (unsigned* rb : {&m_color, &m_depth, &m_drawColor, &m_drawDepth})
        if (*rb) glDeleteRenderbuffers(1, rb);
    // Zeroed names make a second Release harmless and tell Ensure that there is nothing to reuse.
    m_fbo = m_color = m_depth = m_drawFbo = m_drawColor = m_drawDepth = 0;
    m_width = m_height = m_samples = 0;
    m_unresolved = false;
}

bool FrameTarget::Ensure(int width, int height, int samples) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    samples = samples > 1 ? samples : 0;
    // Compares with the count asked for, not the one in use. If 8 is asked and the driver gives 4,
    // comparing with m_samples would rebuild the buffers on every call.
    if (m_fbo && width == m_width && height == m_height && samples == m_asked) return true;
    Release();
    m_asked = samples;
    return Build(width, height, samples);
}

bool FrameTarget::Build(int width, int height, int samples) {
    // The plain target is made first and is the one that must succeed; failing to add
    // multisampling below still returns true.
    if (!MakeBuffers(width, height, 0, m_fbo, m_color, m_depth)) return false;
    m_width = width;
    m_height = height;
    if (samples > 1) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        const int use = std::min(samples, static_cast<int>(most));
        if (use > 1 && MakeBuffers(width, height, use, m_drawFbo, m_drawColor, m_drawDepth)) {
            // The driver may round the count up to one it has.
            GLint got = use;
            glBindRenderbuffer(GL_RENDERBUFFER, m_drawColor);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &got);
            m_samples = got > 1 ? static_cast<int>(got) : use;
        } else {
            Log::Info("renderer: " + std::to_string(samples) + "x multisampling is not offered here (at most " +
                      std::to_string(most) + "); edges are drawn without it");
        }
    }
    return true;
}

void FrameTarget::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo ? m_drawFbo : m_fbo);
    glViewport(0, 0, m_width, m_height);
    // Resolve has work to do only after a Bind that chose the multisampled buffers.
    m_unresolved = m_drawFbo != 0;
}

void FrameTarget::Resolve() {
    if (!m_unresolved) return;
    m_unresolved = false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo);
    // Source and destination rectangles are the same because a multisampled blit may not scale.
    // Depth is not copied, so the plain framebuffer's depth does not hold this frame's.
    glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // The blit split the read and draw bindings; this puts both back on the buffers Bind had
    // chosen.
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
}

}  // namespace platform
