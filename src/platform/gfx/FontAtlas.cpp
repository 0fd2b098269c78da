/*
 * Bakes a font file into one coverage texture and places text as textured quads cut from it. Load
 * must succeed first: it packs two runs of characters at one fixed height and keeps their metrics
 * in Impl. Layout then decodes the UTF-8 text twice, once to measure the lines and once to place
 * glyphs, working in bake pixels and scaling by the requested height on output. Measure runs the
 * same path and drops the quads, so the two agree on size.
 */
#include "platform/gfx/FontAtlas.h"

#include <cstdio>
#include <fmt/format.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace platform {
namespace {
// Baked large so big titles stay crisp; small labels scale down through mipmaps.
constexpr float kBakeHeight = 64.0f;
constexpr int kAtlasSize = 1024;
// Covers 32 to 126, and the next range 160 to 255; the control codes between them have no glyph
// here.
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;

// Next code point of UTF-8 text; malformed bytes read as '?'.
unsigned NextCodePoint(std::string_view s, std::size_t& i) {
    // Consumes at least one byte, so a loop over the text ends even on broken input. The caller
    // must pass an index inside the text.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte's high bits give the number of bytes to follow; a stray continuation byte
    // matches none of them and gives -1.
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) return '?';
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three further
    // bytes. For C3 A9, 0xC3 leaves 3, and 3 * 64 + 0x29 makes 233.
    unsigned cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so it is decoded next as a start of its own.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) >> 6) != 0x2) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

struct FontAtlas::Impl {
    // `info` points into these bytes, so they must stay alive and unchanged as long as it is used.
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    stbtt_packedchar ascii[kAsciiCount]{};
    stbtt_packedchar latin[kLatinCount]{};
    float ascent = 0, descent = 0, lineGap = 0;  // at the bake height

    // Never returns null: a code point outside both ranges gets the glyph of '?'. Code 233 is
    // entry 73 of `latin`.
    const stbtt_packedchar* Find(unsigned cp) const {
        if (cp >= static_cast<unsigned>(kAsciiFirst) && cp < static_cast<unsigned>(kAsciiFirst + kAsciiCount)) return &ascii[cp - kAsciiFirst];
        if (cp >= static_cast<unsigned>(kLatinFirst) && cp < static_cast<unsigned>(kLatinFirst + kLatinCount)) return &latin[cp - kLatinFirst];
        return &ascii['?' - kAsciiFirst];
    }
};

FontAtlas::FontAtlas() : m_impl(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
FontAtlas::~FontAtlas() = default;

const char* FontAtlas::DefaultPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

bool FontAtlas::Load(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        error = fmt::format("font \"{}\" cannot be opened", path);
        return false;
    }
    std::vector<unsigned char> data;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    Impl& m = *m_impl;
    m.ttf = std::move(data);
    // The empty test comes first so that the font parser is never handed a buffer without bytes.
    if (m.ttf.empty() || !stbtt_InitFont(&m.info, m.ttf.data(), stbtt_GetFontOffsetForIndex(m.ttf.data(), 0))) {
        error = fmt::format("font \"{}\" is not a TrueType font", path);
        return false;
    }
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    // Stride 0 means tightly packed rows, and 1 is the texel of padding between glyphs.
    if (!stbtt_PackBegin(&pack, alpha.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        error = "font atlas: cannot start packing";
        return false;
    }
    stbtt_pack_range ranges[2]{};
    ranges[0] = {kBakeHeight, kAsciiFirst, nullptr, kAsciiCount, m.ascii, 0, 0};
    ranges[1] = {kBakeHeight, kLatinFirst, nullptr, kLatinCount, m.latin, 0, 0};
    const int packed = stbtt_PackFontRanges(&pack, m.ttf.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    if (!packed) {
        error = fmt::format("font \"{}\" does not fit its atlas", path);
        return false;
    }
    int ascent = 0, descent = 0, gap = 0;
    // These metrics come in font units; the scale brings them to the bake height, the unit the
    // packed glyphs use.
    stbtt_GetFontVMetrics(&m.info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&m.info, kBakeHeight);
    m.ascent = ascent * scale;
    m.descent = descent * scale;
    m.lineGap = gap * scale;
    // Filling m_alpha is what makes Loaded() true, so it waits until every step that can fail is
    // over.
    m_alpha = std::move(alpha);
    m_width = m_height = kAtlasSize;
    return true;
}

float FontAtlas::LineHeight(float pixelHeight) const {
    const Impl& m = *m_impl;
    // The descent is negative below the baseline, so subtracting it adds to the height.
    return (m.ascent - m.descent + m.lineGap) * pixelHeight / kBakeHeight;
}

// Appends to `out` without clearing it. `pixelHeight` must not be zero, since line starts are
// divided by the scale. Empty text still measures one line high, and a trailing newline adds an
// empty line.
glm::vec2 FontAtlas::Layout(std::string_view text, float pixelHeight, float alignX, std::vector<GlyphQuad>& out) const {
    if (!Loaded()) return {0, 0};
    const Impl& m = *m_impl;
    const float k = pixelHeight / kBakeHeight;
    const float lineHeight = LineHeight(pixelHeight);

    // First pass: line widths, so each line can be aligned in the block.
    std::vector<float> widths;
    {
        float x = 0;
        std::size_t i = 0;
        while (i < text.size()) {
            const unsigned cp = NextCodePoint(text, i);
            if (cp == '\n') {
                widths.push_back(x);
                x = 0;
                continue;
            }
            x += m.Find(cp)->xadvance;
        }
        // The last line has no newline to close it, so it is added here; this also keeps widths[0]
        // valid for empty text.
        widths.push_back(x);
    }
    float blockWidth = 0;
    for (float& w : widths) blockWidth = std::max(blockWidth, w * k);

    std::size_t line = 0, i = 0;
    // The slack is in output pixels and goes back to bake pixels. With k 0.5, a block 200 wide and
    // a line of 100 bake pixels, centring gives (200 - 50) * 0.5 / 0.5 = 150, which is 75 on
    // output.
    float x = (blockWidth - widths[0] * k) * alignX / k;
    float baseline = m.ascent;  // in bake pixels, measured down from the block top
    while (i < text.size()) {
        const unsigned cp = NextCodePoint(text, i);
        if (cp == '\n') {
            ++line;
            x = (blockWidth - widths[line] * k) * alignX / k;
            baseline += lineHeight / k;
            continue;
        }
        const stbtt_packedchar* pc = m.Find(cp);
        float qx = x, qy = baseline;
        stbtt_aligned_quad q;
        // Moves qx on by the glyph's advance, the same amount the first pass summed, so lines end
        // where they were measured.
        stbtt_GetPackedQuad(pc, m_width, m_height, 0, &qx, &qy, &q, 0);
        x = qx;
        // A space has no area: it moves x but adds no quad.
        if (q.x1 > q.x0 && q.y1 > q.y0) {
            // Atlas rows run down, the block's y runs up from its top edge.
            out.push_back({{q.x0 * k, -q.y1 * k}, {q.x1 * k, -q.y0 * k}, {q.s0, q.t1}, {q.s1, q.t0}});
        }
    }
    return {blockWidth, lineHeight * static_cast<float>(widths.size())};
}

glm::vec2 FontAtlas::Measure(std::string_view text, float pixelHeight) const {
    std::vector<GlyphQuad> scratch;
    return Layout(text, pixelHeight, 0.0f, scratch);
}

}  // namespace platform
