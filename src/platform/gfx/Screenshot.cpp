/*
 * Flips pixels read from GL and moves RGBA images to and from PNG files through stb. The
 * implementation macros put stb's function bodies into this translation unit; defining them in a
 * second one would give duplicate symbols.
 */
#include "platform/gfx/Screenshot.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>

#include "platform/core/Log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace platform {

void FlipRowsOpaque(std::vector<unsigned char>& rgba, int width, int height) {
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // A short buffer or an empty size leaves the pixels untouched.
    if (width <= 0 || height <= 0 || rgba.size() < row * static_cast<std::size_t>(height)) return;
    std::vector<unsigned char> tmp(row);
    // With 5 rows, 0 swaps with 4 and 1 with 3; the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = rgba.data() + row * static_cast<std::size_t>(y);
        unsigned char* b = rgba.data() + row * static_cast<std::size_t>(height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // Byte 3 of each pixel is its alpha.
    for (std::size_t i = 3; i < row * static_cast<std::size_t>(height); i += 4) rgba[i] = 255;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    // The cast comes first so that the product is computed in size_t and not in int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
        Log::Error(fmt::format("screenshot: no pixels to write to \"{}\"", path));
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error(fmt::format("screenshot: cannot write \"{}\"", path));
        return false;
    }
    return true;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores, so the size below holds for grey images
    // too; `channels` receives the file's own count.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) return false;
    rgba.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace platform
