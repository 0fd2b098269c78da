/*
 * Draws the built-in sprites from code at whatever size is asked for. A name, less its optional
 * "_grey" ending, is checked against a fixed list, and `Build` turns it into a stack of coloured
 * shapes. `Rasterize` then samples each shape at each pixel centre, turns its signed distance into
 * soft-edged coverage and blends the layers from first to last. Shapes are functions made by small
 * helpers and combined by others, all in one unit square, so no step before the sampling depends
 * on the pixel size.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <fmt/format.h>
#include <glm/glm.hpp>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Shapes are signed distances in a unit square (x right, y up, 0..1): negative inside.
using Shape = std::function<float(glm::vec2)>;

// Layers are painted in list order, later ones over earlier ones.
struct Layer {
    Shape shape;
    glm::vec4 color;
};

Shape Circle(glm::vec2 c, float r) {
    return [=](glm::vec2 p) { return glm::length(p - c) - r; };
}
// A band around the circle of radius `r`: 0.44 with half width 0.06 covers radii 0.38 to 0.5.
Shape Ring(glm::vec2 c, float r, float halfWidth) {
    return [=](glm::vec2 p) { return std::abs(glm::length(p - c) - r) - halfWidth; };
}
// `half` is the full half size with the rounding included, so `radius` should not exceed its
// smaller side. Positive `degrees` turn the box counter-clockwise.
Shape Box(glm::vec2 c, glm::vec2 half, float radius = 0.0f, float degrees = 0.0f) {
    const float a = glm::radians(degrees), ca = std::cos(a), sa = std::sin(a);
    return [=](glm::vec2 p) {
        glm::vec2 d = p - c;
        // Turns the point the opposite way, so the box itself can be treated as upright.
        d = {ca * d.x + sa * d.y, -sa * d.x + ca * d.y};
        // The box is shrunk by `radius` and the result grown by it again. For half size 0.5 and
        // radius 0.2, the middle of a side gives 0.2 - 0.2 = 0, on the edge, while the corner
        // gives 0.283 - 0.2 = 0.083, outside.
        const glm::vec2 q = glm::abs(d) - half + glm::vec2(radius);
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
    };
}
Shape Capsule(glm::vec2 a, glm::vec2 b, float r) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        // The nearest place on the segment, 0 at `a` and 1 at `b`; the clamp makes the round ends.
        // The two points must differ, or this divides by zero.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - r;
    };
}
Shape Ellipse(glm::vec2 c, glm::vec2 radii) {
    // Scaled circle: close enough to a distance for antialiasing small sprites.
    const float k = std::min(radii.x, radii.y);
    // Zero exactly on the outline, but too small along the longer axis: with radii 0.12 and 0.08,
    // a point 0.01 beyond the long end reports about 0.0067.
    return [=](glm::vec2 p) { return (glm::length((p - c) / radii) - 1.0f) * k; };
}
// Takes the corners in either winding, and the outline may be concave. It needs at least one
// corner, and neighbouring corners must differ because the edge length is divided by.
Shape Polygon(std::vector<glm::vec2> v) {
    return [v = std::move(v)](glm::vec2 p) {
        // Squared distances are compared, and the single root is taken at the end.
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1.0f;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const glm::vec2 e = v[j] - v[i], w = p - v[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // Flips the sign for each edge that crosses the point's height to its right, so an odd
            // number means inside. Using >= on one end and < on the other counts a shared corner
            // once.
            const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}
Shape Intersect(Shape a, Shape b) {
    // The larger distance is negative just where both are, which is inside both shapes.
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
    // Negating `b` turns it inside out, leaving the part of `a` outside it.
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Below(float y) {
    return [=](glm::vec2 p) { return p.y - y; };
}
Shape Above(float y) {
    return [=](glm::vec2 p) { return y - p.y; };
}

// Reads 0xRRGGBB: 0xFF8000 becomes (1, 0.502, 0).
glm::vec4 Hex(std::uint32_t rgb, float a = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, a};
}

const glm::vec4 kWhite{1.0f};
const glm::vec4 kFaceDark = Hex(0x4A2C0A);

std::vector<Layer> Face(std::uint32_t skin, std::uint32_t rim) {
    // The rim is a larger disc underneath, of which 0.04 stays visible around the skin. It starts
    // the list, so features have to be added after it.
    return {{Circle({0.5f, 0.5f}, 0.46f), Hex(rim)}, {Circle({0.5f, 0.5f}, 0.42f), Hex(skin)}};
}
void Eyes(std::vector<Layer>& l, float r = 0.055f, float y = 0.58f) {
    l.push_back({Circle({0.36f, y}, r), kFaceDark});
    l.push_back({Circle({0.64f, y}, r), kFaceDark});
}
Shape Smile(float y, float radius) {
    return Intersect(Ring({0.5f, y + radius}, radius, 0.03f), Below(y + radius * 0.45f));
}
// The mirror image: here `y` is the top of the arc, and what lies above the cut is kept.
Shape Frown(float y, float radius) {
    return Intersect(Ring({0.5f, y - radius}, radius, 0.03f), Above(y - radius * 0.45f));
}

/// `layers` drawn in the unit square shrunk by `scale` about `center`.
std::vector<Layer> Scaled(const std::vector<Layer>& layers, glm::vec2 center, float scale) {
    std::vector<Layer> out;
    const glm::vec2 offset = center - glm::vec2(0.5f * scale);
    for (const Layer& layer : layers) {
        Shape shape = layer.shape;
        // The point is mapped back into the original square, and the distance is scaled to match
        // the smaller drawing; without that last factor the soft edge would be the wrong width.
        // For centre (0.5, 0.56) and scale 0.66 the offset is (0.17, 0.23), so the centre maps
        // back to (0.5, 0.5).
        out.push_back({[=](glm::vec2 p) { return shape((p - offset) / scale) * scale; }, layer.color});
    }
    return out;
}

/// A white speech bubble whose round part is centred at (0.5, 0.56), its tail pointing down.
std::vector<Layer> Bubble() {
    const glm::vec4 rim = Hex(0x37474F);
    const Shape tail = Polygon({{0.36f, 0.2f}, {0.5f, 0.02f}, {0.6f, 0.2f}});
    // Both rim shapes come before both white ones, so the white tail covers the rim line where it
    // meets the circle.
    return {{Circle({0.5f, 0.56f}, 0.43f), rim},
            {Polygon({{0.33f, 0.22f}, {0.5f, -0.01f}, {0.63f, 0.22f}}), rim},
            {Circle({0.5f, 0.56f}, 0.39f), kWhite},
            {tail, kWhite}};
}

// Declared early because `Emoji` and `Build` call each other. This ends after one level, as
// `Emoji` is given plain faces.
std::vector<Layer> Build(std::string_view name);

/// A face (one of the "face_" sprites) inside the speech bubble.
std::vector<Layer> Emoji(std::string_view face) {
    std::vector<Layer> l = Bubble();
    for (Layer& layer : Scaled(Build(face), {0.5f, 0.56f}, 0.66f)) l.push_back(std::move(layer));
    return l;
}

// Returns the layers for a base name, or none for an unknown one. A new sprite needs a branch here
// and an entry in `kNames`, which `Rasterize` checks first.
std::vector<Layer> Build(std::string_view name) {
    std::vector<Layer> l;
    if (name == "face_happy") {
        l = Face(0xFFD23F, 0xE0A000);
        Eyes(l);
        l.push_back({Smile(0.27f, 0.17f), kFaceDark});
    } else if (name == "face_laughing") {
        l = Face(0xFFD23F, 0xE0A000);
        l.push_back({Intersect(Ring({0.36f, 0.56f}, 0.06f, 0.022f), Above(0.56f)), kFaceDark});
        l.push_back({Intersect(Ring({0.64f, 0.56f}, 0.06f, 0.022f), Above(0.56f)), kFaceDark});
        // The disc's lower half, flat side up.
        l.push_back({Intersect(Circle({0.5f, 0.42f}, 0.2f), Below(0.42f)), kFaceDark});
        // Kept within a circle 0.02 smaller than the mouth's, so a dark margin remains around it.
        l.push_back({Intersect(Circle({0.5f, 0.3f}, 0.09f), Circle({0.5f, 0.42f}, 0.18f)), Hex(0xE8505B)});
    } else if (name == "face_angry") {
        l = Face(0xFF7043, 0xC6402A);
        Eyes(l, 0.05f, 0.55f);
        // The opposite tilts lower the inner end of both bars.
        l.push_back({Box({0.35f, 0.66f}, {0.1f, 0.025f}, 0.02f, -20.0f), kFaceDark});
        l.push_back({Box({0.65f, 0.66f}, {0.1f, 0.025f}, 0.02f, 20.0f), kFaceDark});
        l.push_back({Frown(0.3f, 0.15f), kFaceDark});
    } else if (name == "face_sad") {
        l = Face(0xFFD23F, 0xE0A000);
        Eyes(l);
        l.push_back({Frown(0.28f, 0.15f), kFaceDark});
        // This disc and the triangle above it overlap in one colour and read as a single drop.
        l.push_back({Circle({0.66f, 0.42f}, 0.04f), Hex(0x4FC3F7)});
        l.push_back({Polygon({{0.62f, 0.43f}, {0.7f, 0.43f}, {0.66f, 0.52f}}), Hex(0x4FC3F7)});
    } else if (name == "face_surprised") {
        l = Face(0xFFD23F, 0xE0A000);
        // The white discs go in before `Eyes`, whose smaller dark ones are painted on top.
        l.push_back({Circle({0.36f, 0.6f}, 0.075f), kWhite});
        l.push_back({Circle({0.64f, 0.6f}, 0.075f), kWhite});
        Eyes(l, 0.04f, 0.6f);
        l.push_back({Ellipse({0.5f, 0.3f}, {0.08f, 0.1f}), kFaceDark});
    } else if (name == "face_cool") {
        l = Face(0xFFD23F, 0xE0A000);
        l.push_back({Box({0.35f, 0.6f}, {0.12f, 0.07f}, 0.04f), Hex(0x222222)});
        l.push_back({Box({0.65f, 0.6f}, {0.12f, 0.07f}, 0.04f), Hex(0x222222)});
        l.push_back({Box({0.5f, 0.63f}, {0.06f, 0.015f}), Hex(0x222222)});
        l.push_back({Capsule({0.38f, 0.32f}, {0.62f, 0.36f}, 0.028f), kFaceDark});
    } else if (name == "face_sweat") {
        l = Face(0xFFD23F, 0xE0A000);
        Eyes(l);
        l.push_back({Capsule({0.38f, 0.32f}, {0.62f, 0.32f}, 0.028f), kFaceDark});
        l.push_back({Circle({0.78f, 0.7f}, 0.06f), Hex(0x4FC3F7)});
        l.push_back({Polygon({{0.73f, 0.72f}, {0.83f, 0.72f}, {0.78f, 0.86f}}), Hex(0x4FC3F7)});
    } else if (name == "icon_speed") {
        l.push_back({Polygon({{0.58f, 0.95f}, {0.22f, 0.45f}, {0.46f, 0.45f}, {0.38f, 0.05f}, {0.78f, 0.58f}, {0.54f, 0.58f}}), kWhite});
    } else if (name == "icon_carry") {
        l.push_back({Box({0.5f, 0.2f}, {0.36f, 0.12f}, 0.04f), kWhite});
        l.push_back({Box({0.5f, 0.48f}, {0.3f, 0.12f}, 0.04f), kWhite});
        l.push_back({Box({0.5f, 0.76f}, {0.24f, 0.12f}, 0.04f), kWhite});
    } else if (name == "icon_income") {
        // The ring is cut out, not painted, so the background shows through it.
        l.push_back({Subtract(Box({0.5f, 0.5f}, {0.44f, 0.26f}, 0.05f), Ring({0.5f, 0.5f}, 0.12f, 0.035f)), kWhite});
    } else if (name == "crown") {
        l.push_back({Polygon({{0.1f, 0.2f}, {0.9f, 0.2f}, {0.95f, 0.75f}, {0.7f, 0.5f}, {0.5f, 0.85f}, {0.3f, 0.5f}, {0.05f, 0.75f}}),
                     Hex(0xFFC107)});
        l.push_back({Box({0.5f, 0.16f}, {0.4f, 0.06f}, 0.02f), Hex(0xE0A000)});
        l.push_back({Circle({0.5f, 0.4f}, 0.06f), Hex(0xE53935)});
        l.push_back({Circle({0.05f, 0.77f}, 0.05f), Hex(0xFFC107)});
        l.push_back({Circle({0.5f, 0.87f}, 0.05f), Hex(0xFFC107)});
        l.push_back({Circle({0.95f, 0.77f}, 0.05f), Hex(0xFFC107)});
    } else if (name == "crown_silver") {
        const glm::vec4 silver = Hex(0xCFD8DC), shade = Hex(0x90A4AE);
        // The same outline as "crown"; a change to one shape needs making in both.
        l.push_back({Polygon({{0.1f, 0.2f}, {0.9f, 0.2f}, {0.95f, 0.75f}, {0.7f, 0.5f}, {0.5f, 0.85f}, {0.3f, 0.5f}, {0.05f, 0.75f}}),
                     silver});
        l.push_back({Box({0.5f, 0.16f}, {0.4f, 0.06f}, 0.02f), shade});
        l.push_back({Circle({0.5f, 0.4f}, 0.06f), Hex(0x1E88E5)});
        l.push_back({Circle({0.05f, 0.77f}, 0.05f), silver});
        l.push_back({Circle({0.5f, 0.87f}, 0.05f), silver});
        l.push_back({Circle({0.95f, 0.77f}, 0.05f), silver});
    } else if (name == "bubble") {
        l = Bubble();
    } else if (name == "emoji_mad") {
        l = Emoji("face_angry");
    } else if (name == "emoji_clever") {
        l = Emoji("face_cool");
    } else if (name == "emoji_laughing") {
        l = Emoji("face_laughing");
    } else if (name == "emoji_surprised") {
        l = Emoji("face_surprised");
    } else if (name == "emoji_heavy") {
        l = Emoji("face_sweat");
    } else if (name == "arrow") {
        l.push_back({Polygon({{0.5f, 0.95f}, {0.9f, 0.5f}, {0.1f, 0.5f}}), kWhite});
        // Reaches up to 0.55, past the triangle's base at 0.5, so no seam shows between them.
        l.push_back({Box({0.5f, 0.3f}, {0.15f, 0.25f}), kWhite});
    } else if (name == "coin") {
        l.push_back({Circle({0.5f, 0.5f}, 0.46f), Hex(0xE0A000)});
        l.push_back({Circle({0.5f, 0.5f}, 0.4f), Hex(0xFFC107)});
        l.push_back({Ring({0.5f, 0.5f}, 0.3f, 0.025f), Hex(0xE0A000)});
        l.push_back({Box({0.5f, 0.5f}, {0.05f, 0.16f}, 0.03f), Hex(0xE0A000)});
    } else if (name == "tick") {
        // Both strokes share the end (0.42, 0.26) and the radius, which makes a smooth round
        // corner.
        l.push_back({Capsule({0.2f, 0.5f}, {0.42f, 0.26f}, 0.09f), kWhite});
        l.push_back({Capsule({0.42f, 0.26f}, {0.82f, 0.74f}, 0.09f), kWhite});
    } else if (name == "product_cereal") {
        l.push_back({Box({0.5f, 0.5f}, {0.3f, 0.44f}, 0.04f), Hex(0xE8B04A)});
        l.push_back({Box({0.5f, 0.82f}, {0.24f, 0.06f}, 0.02f), Hex(0xB07A20)});
        l.push_back({Circle({0.5f, 0.42f}, 0.16f), Hex(0xFFF3D6)});
        l.push_back({Intersect(Circle({0.5f, 0.42f}, 0.13f), Below(0.42f)), Hex(0xB07A20)});
    } else if (name == "product_milk") {
        l.push_back({Box({0.5f, 0.38f}, {0.28f, 0.34f}, 0.03f), Hex(0xEDEDED)});
        // Starts at 0.7, just under the box's top at 0.72, to close the joint.
        l.push_back({Polygon({{0.22f, 0.7f}, {0.78f, 0.7f}, {0.64f, 0.9f}, {0.36f, 0.9f}}), Hex(0xCFCFCF)});
        l.push_back({Box({0.5f, 0.36f}, {0.18f, 0.12f}, 0.03f), Hex(0x4F8FD8)});
    } else if (name == "product_soda") {
        l.push_back({Box({0.5f, 0.5f}, {0.24f, 0.42f}, 0.1f), Hex(0xD64541)});
        l.push_back({Box({0.5f, 0.9f}, {0.18f, 0.04f}, 0.02f), Hex(0xBDBDBD)});
        l.push_back({Box({0.5f, 0.5f}, {0.24f, 0.08f}), Hex(0xFFFFFF)});
    } else if (name == "product_tv") {
        l.push_back({Box({0.5f, 0.56f}, {0.44f, 0.32f}, 0.05f), Hex(0x3A3F4B)});
        l.push_back({Box({0.5f, 0.56f}, {0.36f, 0.24f}, 0.03f), Hex(0x7FB3E6)});
        l.push_back({Polygon({{0.4f, 0.1f}, {0.6f, 0.1f}, {0.55f, 0.24f}, {0.45f, 0.24f}}), Hex(0x3A3F4B)});
    } else if (name == "product_golden") {
        l.push_back({Box({0.5f, 0.42f}, {0.38f, 0.32f}, 0.03f), Hex(0xFFC83D)});
        l.push_back({Box({0.5f, 0.42f}, {0.07f, 0.32f}), Hex(0xE53935)});
        l.push_back({Box({0.5f, 0.42f}, {0.38f, 0.06f}), Hex(0xE53935)});
        l.push_back({Ellipse({0.38f, 0.8f}, {0.12f, 0.08f}), Hex(0xE53935)});
        l.push_back({Ellipse({0.62f, 0.8f}, {0.12f, 0.08f}), Hex(0xE53935)});
    } else if (name == "circle") {
        l.push_back({Circle({0.5f, 0.5f}, 0.5f), kWhite});
    } else if (name == "ring") {
        l.push_back({Ring({0.5f, 0.5f}, 0.44f, 0.06f), kWhite});
    } else if (name == "rounded_rect") {
        l.push_back({Box({0.5f, 0.5f}, {0.5f, 0.5f}, 0.2f), kWhite});
    } else if (name == "square") {
        l.push_back({Box({0.5f, 0.5f}, {0.5f, 0.5f}), kWhite});
    }
    return l;
}

// The names offered to callers. An entry without a branch in `Build` would give a fully
// transparent image.
constexpr std::array<std::string_view, 30> kNames = {
    "face_happy", "face_laughing", "face_angry", "face_sad", "face_surprised", "face_cool", "face_sweat", "icon_speed", "icon_carry",
    "icon_income", "crown", "crown_silver", "arrow", "coin", "circle", "ring", "rounded_rect", "square", "tick", "product_cereal",
    "product_milk", "product_soda", "product_tv", "product_golden", "bubble", "emoji_mad", "emoji_clever", "emoji_laughing",
    "emoji_surprised", "emoji_heavy"};

bool Known(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

std::string_view BaseName(std::string_view name, bool& grey) {
    constexpr std::string_view suffix = "_grey";
    // The name must be longer than the suffix, so "_grey" alone is not a variant of an empty name.
    // "coin_grey" gives "coin" with `grey` set. The result points into `name` and lives no longer
    // than its text.
    grey = name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
    return grey ? name.substr(0, name.size() - suffix.size()) : name;
}

}  // namespace

std::uint32_t SpriteBitmap::Pixel(int x, int y) const {
    // Outside the image reads as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    // Packed as 0xRRGGBBAA, so opaque red is 0xFF0000FF.
    return (std::uint32_t(rgba[i]) << 24) | (std::uint32_t(rgba[i + 1]) << 16) | (std::uint32_t(rgba[i + 2]) << 8) | rgba[i + 3];
}

// Accepts the "_grey" variants too, although `Names` does not list them.
bool SpriteLibrary::Has(std::string_view name) {
    bool grey = false;
    return Known(BaseName(name, grey));
}

std::vector<std::string> SpriteLibrary::Names() {
    std::vector<std::string> out;
    for (std::string_view n : kNames)
        if (std::find(out.begin(), out.end(), n) == out.end()) out.emplace_back(n);
    return out;
}

// An unknown name is logged and a size below one is not; both return an empty bitmap. Otherwise
// the bytes are RGBA with straight alpha, top row first.
SpriteBitmap SpriteLibrary::Rasterize(std::string_view name, int width, int height) {
    bool grey = false;
    const std::string_view base = BaseName(name, grey);
    if (!Known(base)) {
        Log::Error(fmt::format("SpriteLibrary: no sprite \"{}\"", name));
        return {};
    }
    if (width <= 0 || height <= 0) return {};
    const std::vector<Layer> layers = Build(base);
    SpriteBitmap out;
    out.width = width;
    out.height = height;
    out.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    // One pixel in the unit square, for the soft edge.
    const float pixel = 1.0f / static_cast<float>(std::min(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Samples the pixel's centre: in an image 4 wide, column 0 is at 0.125. The y is
            // flipped because rows run down while shapes have y up.
            const glm::vec2 p{(static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                              1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height)};
            glm::vec3 rgb(0.0f);
            float a = 0.0f;
            for (const Layer& layer : layers) {
                // The edge fades over one pixel: half a pixel inside gives 1, on the outline 0.5,
                // half a pixel outside 0.
                const float coverage = std::clamp(0.5f - layer.shape(p) / pixel, 0.0f, 1.0f) * layer.color.a;
                // Also keeps the division by `outA` below from being by zero.
                if (coverage <= 0.0f) continue;
                // "over", on straight alpha
                const float outA = coverage + a * (1.0f - coverage);
                // Uses the old `a`, so it has to come before the update. White at coverage 0.5
                // over opaque red gives (1, 0.5, 0.5), still opaque.
                rgb = (glm::vec3(layer.color) * coverage + rgb * a * (1.0f - coverage)) / outA;
                a = outA;
            }
            // Done after blending, on the final colour; alpha is untouched. The weights add up to
            // 1, so white stays white.
            if (grey) rgb = glm::vec3(glm::dot(rgb, glm::vec3(0.299f, 0.587f, 0.114f)));
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
            // Clamped before the cast so that a value slightly out of range cannot wrap around in
            // a byte. Rounding takes 0.5 to 128.
            out.rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb.r, 0.0f, 1.0f) * 255.0f));
            out.rgba[i + 1] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb.g, 0.0f, 1.0f) * 255.0f));
            out.rgba[i + 2] = static_cast<std::uint8_t>(std::lround(std::clamp(rgb.b, 0.0f, 1.0f) * 255.0f));
            out.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

}  // namespace platform
