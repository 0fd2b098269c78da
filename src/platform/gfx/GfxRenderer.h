#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/DrawList.h"

namespace platform {

class FontAtlas;

/// Draws a `DrawList` with OpenGL ES 3.0 into the bound framebuffer. Needs a current
/// context; one renderer per context.
class GfxRenderer {
public:
    /// Fills `rgba` (size × size × 4, top row first) with the named sprite; false when unknown.
    using SpriteRaster = std::function<bool(const std::string& name, int size, std::vector<std::uint8_t>& rgba)>;

    GfxRenderer();
    ~GfxRenderer();
    GfxRenderer(const GfxRenderer&) = delete;
    GfxRenderer& operator=(const GfxRenderer&) = delete;

    /// Builds shaders, meshes and the font; false with `error` set on failure.
    bool Init(std::string& error);
    void SetSpriteRaster(SpriteRaster raster);
    void Render(const DrawList& list, int width, int height);
    const FontAtlas& Font() const;
    /// Draw calls issued by the last `Render` (for the benchmark's report).
    int DrawCalls() const;

    /// Time spent in one pass of the last `Render`, in milliseconds.
    struct PassTime {
        const char* name;
        double ms;
    };
    /// Benchmark-only: finishes the GPU after every pass so each pass's cost can be read
    /// from `PassTimes`. Off by default, as the stalls slow a real frame down.
    void SetPassTiming(bool on);
    const std::vector<PassTime>& PassTimes() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
