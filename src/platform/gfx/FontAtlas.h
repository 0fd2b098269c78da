#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

/// One glyph placed by `FontAtlas::Layout`: corners in pixels (y up, relative to the
/// top-left of the text block) and texture coordinates in the atlas.
struct GlyphQuad {
    glm::vec2 min, max;
    glm::vec2 uvMin, uvMax;
};

/// A TrueType font baked once into a single-channel atlas (Latin-1), scaled to any size.
class FontAtlas {
public:
    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The game's font: DejaVu Sans Bold.
    static const char* DefaultPath();

    /// Reads and bakes the font; false with `error` set when the file is missing or unusable.
    bool Load(const std::string& path, std::string& error);
    bool Loaded() const { return !m_alpha.empty(); }

    int AtlasWidth() const { return m_width; }
    int AtlasHeight() const { return m_height; }
    /// Coverage, one byte per texel, top row first.
    const std::vector<std::uint8_t>& Alpha() const { return m_alpha; }

    /// Distance between baselines at `pixelHeight`.
    float LineHeight(float pixelHeight) const;
    /// Lays `utf8` out in lines (split at '\n'), each line aligned inside the block by
    /// `alignX` (0 left, 0.5 centre, 1 right). Returns the block's size in pixels.
    glm::vec2 Layout(std::string_view utf8, float pixelHeight, float alignX, std::vector<GlyphQuad>& out) const;
    /// Size of the block `Layout` would make.
    glm::vec2 Measure(std::string_view utf8, float pixelHeight) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::vector<std::uint8_t> m_alpha;
    int m_width = 0;
    int m_height = 0;
};

}  // namespace platform
