#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// How the window draws, from content (`render/RenderSettings.json`):
///   {"multisampling": 4, "softwareMultisampling": 0, "softwareRenderers": ["llvmpipe", ...]}
/// `multisampling` is the samples per pixel that smooth the edges of what is drawn (0 or 1:
/// none), capped at what the driver offers. A renderer whose name holds one of
/// `softwareRenderers` draws on the CPU, where every sample costs time on the frame: it gets
/// `softwareMultisampling` instead. Fields left out keep these defaults.
struct RenderSettings {
    int multisampling = 0;
    int softwareMultisampling = 0;
    std::vector<std::string> softwareRenderers;

    /// Reads `file`; false with `error` naming the file and the field for a bad one.
    static bool Load(const std::filesystem::path& file, RenderSettings& out, std::string& error);
    /// Samples per pixel for the renderer named `renderer` (GL_RENDERER).
    int SamplesFor(const std::string& renderer) const;
};

}  // namespace platform
