#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace app {

/// The options of `cartbrawl`. `Parse` never exits; it reports the first bad option.
struct CommandLine {
    bool help = false;
    bool headless = false;
    std::optional<int> frames;
    std::optional<unsigned long long> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    bool validate = false;
    std::optional<std::string> validateDir;
    bool listScenes = false;
    std::optional<std::string> scene;
    std::optional<std::string> screenshot;
    std::optional<int> screenshotFrame;
    /// The window's size in pixels ("540x960"); the window's default when not given.
    std::optional<std::pair<int, int>> windowSize;
    bool autoplay = false;
    bool autoplayContinue = false;
    std::optional<int> matches;
    bool notifications = false;
    bool driver = false;
    /// Local ad network settings, "KEY=VALUE,..." (checked while parsing).
    std::optional<std::string> ads;
    /// The local clock starts at this local time ("2026-12-24T21:30:00").
    std::optional<std::string> clock;
    /// A development build (test ads), whatever project.json says.
    bool development = false;

    /// What every error line of the program starts with.
    static constexpr const char* kErrorPrefix = "cartbrawl: error: ";

    /// Empty on success, else one line saying what is wrong.
    std::string Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace app
