#pragma once
#include <string>
#include <vector>

namespace platform {

/// Turns pixels read from GL (bottom row first) into image order (top row first) and makes
/// every pixel opaque, in place. `rgba` holds width × height × 4 bytes.
void FlipRowsOpaque(std::vector<unsigned char>& rgba, int width, int height);

/// Writes top-row-first RGBA pixels as a PNG; false (and an error logged) when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

/// Reads a PNG into top-row-first RGBA pixels; false when the file is missing or broken.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);

}  // namespace platform
