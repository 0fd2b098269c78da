#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// An RGBA image, 8 bits per channel, rows from the top, not premultiplied.
struct SpriteBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4

    bool Empty() const { return rgba.empty(); }
    /// The pixel at (x, y) from the top-left corner, as 0xRRGGBBAA.
    std::uint32_t Pixel(int x, int y) const;
};

/// The game's sprites, drawn procedurally so no art files are needed:
///   faces: "face_happy", "face_laughing", "face_angry", "face_sad", "face_surprised",
///          "face_cool", "face_sweat";
///   icons: "icon_speed", "icon_carry", "icon_income" (white, for tinting);
///   shapes: "crown", "crown_silver", "arrow" (pointing up), "coin", "circle", "ring", "rounded_rect", "square";
///   speech bubbles: "bubble", and with a face in it "emoji_mad", "emoji_clever", "emoji_laughing",
///          "emoji_surprised", "emoji_heavy" (at the weight limit).
/// Any name followed by "_grey" is the same sprite without colour.
class SpriteLibrary {
public:
    static bool Has(std::string_view name);
    static std::vector<std::string> Names();
    /// The sprite drawn at `width` x `height` pixels (antialiased, transparent background).
    /// An unknown name gives an empty bitmap and logs an error.
    static SpriteBitmap Rasterize(std::string_view name, int width, int height);
};

}  // namespace platform
