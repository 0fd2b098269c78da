/*
 * Rasterizes the built-in sprites by name and inspects the pixels: each listed sprite must draw
 * something, variants must differ, and an unknown name must give an empty bitmap and a log
 * message.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/SpriteLibrary.h"

using platform::SpriteLibrary;

TEST(SpriteLibrary, EveryNamedSpriteDrawsOnATransparentGround) {
    const auto names = SpriteLibrary::Names();
    for (const char* wanted : {"face_happy", "face_angry", "face_sad", "face_surprised", "face_cool", "icon_speed", "icon_carry",
                               "icon_income", "crown", "arrow", "coin", "circle", "rounded_rect"})
        EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
    for (const auto& name : names) {
        const auto bmp = SpriteLibrary::Rasterize(name, 48, 32);
        ASSERT_EQ(bmp.rgba.size(), 48u * 32u * 4u) << name;
        int opaque = 0;
        // Alpha is the fourth byte of each pixel, hence the start at 3 and the stride of 4. More
        // than 153 of the 1536 pixels must be fully opaque.
        for (std::size_t i = 3; i < bmp.rgba.size(); i += 4) opaque += bmp.rgba[i] == 255;
        EXPECT_GT(opaque, 48 * 32 / 10) << name << " draws something";
        if (name != "square" && name != "rounded_rect") {
            // Pixel packs the channels as RGBA with alpha in the lowest byte, so the mask picks
            // out alpha.
            EXPECT_EQ(bmp.Pixel(0, 0) & 0xFF, 0u) << name << " leaves its corner clear";
        }
    }
}

TEST(SpriteLibrary, FacesDifferAndGreyDropsColour) {
    const auto happy = SpriteLibrary::Rasterize("face_happy", 32, 32);
    const auto angry = SpriteLibrary::Rasterize("face_angry", 32, 32);
    EXPECT_NE(happy.rgba, angry.rgba);
    // The shift drops alpha and leaves the three colour bytes.
    EXPECT_EQ(happy.Pixel(16, 16) >> 8, 0xFFD23Fu) << "yellow in the middle of the face";
    ASSERT_TRUE(SpriteLibrary::Has("coin_grey"));
    const auto grey = SpriteLibrary::Rasterize("coin_grey", 16, 16);
    const std::uint32_t p = grey.Pixel(8, 8);
    // Grey means equal red, green and blue; the two comparisons together cover all three.
    EXPECT_EQ((p >> 24) & 0xFF, (p >> 16) & 0xFF);
    EXPECT_EQ((p >> 16) & 0xFF, (p >> 8) & 0xFF);
}

TEST(SpriteLibrary, UnknownNameGivesNothingAndSaysSo) {
    platform::LogCapture log;
    EXPECT_FALSE(SpriteLibrary::Has("dragon"));
    EXPECT_TRUE(SpriteLibrary::Rasterize("dragon", 8, 8).Empty());
    EXPECT_TRUE(log.Contains("no sprite \"dragon\""));
}
