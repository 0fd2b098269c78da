/*
 * Turns the argument list into the fields of CommandLine and hands back the first mistake as one
 * line of text. A single pass reads the options from left to right, with small lambdas that fetch,
 * convert and check the current option's value. Rules between options wait until the pass is over,
 * so their order on the command line does not matter. After an error, the fields set before it
 * keep their values.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>
#include <limits>
#include <utility>

#include "platform/core/LocalTime.h"
#include "platform/services/SimulatedAdSettings.h"

namespace app {
namespace {
// Accepts the text only as a whole: "12x" stops at the x, so ptr falls short of end. Empty text
// and numbers too large for T fail through ec. from_chars takes no leading space or plus sign, and
// a minus only for signed types.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// Options that mean nothing without another one.
struct Dependency {
    const char* option;
    const char* needs;
    // Follows the needed option's name in the message: --screenshot alone gives "--screenshot
    // needs --frame N".
    const char* hint;
};
// Larger than any display the game is meant for, small enough for any GL driver.
constexpr int kMaxWindowSide = 8192;

// --screenshot and --frame need each other, so each has its own row.
constexpr Dependency kDependencies[] = {
    {"--matches", "--autoplay", ""},
    {"--autoplay-continue", "--autoplay", ""},
    {"--screenshot", "--frame", " N"},
    {"--frame", "--screenshot", " FILE"},
};
}  // namespace

// Nothing ties this text to Parse, so an option added or changed there needs its line edited here
// too.
std::string CommandLine::Usage() {
    return "usage: cartbrawl [options]\n"
           "  --help              show this help and exit\n"
           "  --headless          run without a window, as fast as the machine allows\n"
           "  --frames N          stop after N frames (headless frames are 1/60 s each)\n"
           "  --seed S            seed the random numbers (a seeded headless run replays exactly)\n"
           "  --data-dir D        folder of the saved progress (default $CARTBRAWL_DATA_DIR,\n"
           "                      else $XDG_DATA_HOME/cartbrawl)\n"
           "  --content DIR       content folder (default $CARTBRAWL_CONTENT, else the built-in one)\n"
           "  --validate [DIR]    check every content file (or those under DIR) and exit\n"
           "  --list-scenes       print the build's scenes, one 'index name' per line\n"
           "  --scene NAME|INDEX  start at this scene instead of build index 0\n"
           "  --screenshot FILE   save a PNG of frame N (see --frame) and exit\n"
           "  --frame N           the frame --screenshot saves\n"
           "  --window-size WxH   the window's size in pixels (default 540x960)\n"
           "  --autoplay          a bot plays: menu, match, end screens, the next level\n"
           "  --autoplay-continue with --autoplay: take the extra-time offer when a video is on offer\n"
           "  --matches N         with --autoplay: play N matches, then exit\n"
           "  --notifications     print the scheduled and delivered notifications and exit\n"
           "  --driver            answer JSON commands on standard input, one per line (see docs/driver.md)\n"
           "  --ads K=V,...       local ad network: init_delay, fill, latency, error, interstitial_length,\n"
           "                      close_after, rewarded_length, autoclose, drop_close (e.g. fill=0,init_delay=2)\n"
           "  --clock TIME        start the local clock at this local time (2026-12-24T21:30:00)\n"
           "  --development       run as a development build (test ads)\n";
}

std::string CommandLine::Parse(const std::vector<std::string>& args) {
    // Holds the options as typed, without their values, for the checks after the loop.
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // The reference stays on the option when value() moves i on, so messages name the option
        // and not its value.
        const std::string& a = args[i];
        seen.push_back(a);
        // Takes the next argument and advances i past it, so the loop does not read it as an
        // option. An argument starting with two dashes is left for the loop: "--frames --headless"
        // reports that --frames needs a value. A single dash passes, so "-5" reaches the number
        // check and is refused there.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return std::nullopt;
            return args[++i];
        };
        // Whole numbers take their type's whole range from `minimum` up.
        auto number = [&](auto& out, const char* what, auto minimum) -> std::string {
            using T = typename std::remove_reference_t<decltype(out)>::value_type;
            auto v = value();
            if (!v) return fmt::format("{} needs a value", a);
            T n{};
            // cmp_less compares by value across signedness, since the seed is unsigned and its
            // minimum a plain int. For --frames, "0" parses but is below 1, and the message gives
            // the range 1 to 2147483647.
            if (!ParseNumber(*v, n) || std::cmp_less(n, minimum))
                return fmt::format("{}: \"{}\" is not {} ({} to {})", a, *v, what, minimum, std::numeric_limits<T>::max());
            // A repeated option overwrites the earlier value: "--frames 5 --frames 9" leaves 9.
            out = n;
            return {};
        };
        auto text = [&](std::optional<std::string>& out) -> std::string {
            auto v = value();
            if (!v) return fmt::format("{} needs a value", a);
            // A quoted empty argument is present but useless, so it gets its own message.
            if (v->empty()) return fmt::format("{} needs a value, not an empty one", a);
            out = *v;
            return {};
        };
        // "WxH", each side a whole number of pixels from 1 to kMaxWindowSide.
        auto size = [&](std::optional<std::pair<int, int>>& out) -> std::string {
            auto v = value();
            if (!v) return fmt::format("{} needs a value", a);
            const std::size_t x = v->find('x');
            int w = 0, h = 0;
            // "540x960" splits at the first x into 540 and 960. "540x960x2" fails because "960x2"
            // is not a whole number, and "x960" because its left side is empty.
            if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) || w < 1 ||
                h < 1 || w > kMaxWindowSide || h > kMaxWindowSide)
                return fmt::format("{}: \"{}\" is not a size like 540x960 (1 to {} pixels a side)", a, *v, kMaxWindowSide);
            out = std::pair{w, h};
            return {};
        };
        std::string err;
        // Asking for help does not end the pass, so a bad option after it is still reported.
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--headless") headless = true;
        else if (a == "--frames") err = number(frames, "a whole number of frames", 1);
        else if (a == "--seed") err = number(seed, "a whole number", 0);
        else if (a == "--data-dir") err = text(dataDir);
        else if (a == "--content") err = text(contentDir);
        else if (a == "--validate") {
            validate = true;
            // The folder is optional, so its absence is no error: before another option or at the
            // end of the line, validateDir stays unset.
            if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) {
                validateDir = args[++i];
                if (validateDir->empty()) err = "--validate needs a folder, not an empty value";
            }
        } else if (a == "--list-scenes") listScenes = true;
        else if (a == "--scene") err = text(scene);
        else if (a == "--screenshot") err = text(screenshot);
        else if (a == "--frame") err = number(screenshotFrame, "a frame number", 1);
        else if (a == "--window-size") err = size(windowSize);
        else if (a == "--autoplay") autoplay = true;
        else if (a == "--autoplay-continue") autoplayContinue = true;
        else if (a == "--notifications") notifications = true;
        else if (a == "--driver") driver = true;
        else if (a == "--development") development = true;
        else if (a == "--ads") {
            err = text(ads);
            if (err.empty()) {
                // The settings are applied to a throwaway object just to find mistakes now; the
                // field keeps the text.
                platform::SimulatedAdSettings probe;
                if (std::string bad = probe.Apply(*ads); !bad.empty()) err = "--ads: " + bad;
            }
        } else if (a == "--clock") {
            err = text(clock);
            if (err.empty() && !platform::LocalTime::ParseIso(*clock))
                err = fmt::format("--clock: \"{}\" is not a local date and time like 2026-12-24T21:30:00", *clock);
        }
        else if (a == "--matches") err = number(matches, "a whole number of matches", 1);
        else err = fmt::format("unknown option \"{}\" (see --help)", a);
        if (!err.empty()) return err;
    }
    auto given = [&](const char* option) { return std::find(seen.begin(), seen.end(), option) != seen.end(); };
    // Looks at what was typed, so "--matches 3 --autoplay" passes although --matches comes first.
    for (const Dependency& d : kDependencies)
        if (given(d.option) && !given(d.needs)) return fmt::format("{} needs {}{}", d.option, d.needs, d.hint);
    // From here on come pairs that exclude each other, which the table of needs cannot express.
    if (driver && (autoplay || screenshot)) return "--driver cannot go with --autoplay or --screenshot";
    if (screenshot && headless) return "--screenshot needs a window; drop --headless";
    if (windowSize && headless) return "--window-size needs a window; drop --headless";
    if (autoplayContinue && !autoplay) return "--autoplay-continue needs --autoplay";
    return {};
}

}  // namespace app
