/*
 * Parses textual overrides into the ad settings. `Apply` splits the text at commas, converts each
 * value with strict helpers and commits only once all items have passed.
 */
#include "platform/services/SimulatedAdSettings.h"

#include <charconv>
#include <cstdlib>
#include <fmt/format.h>

namespace platform {
namespace {
// `strtof` needs a terminated string, which a view does not promise, hence the copy. It must
// consume the whole text: "1.5s" stops at the "s" and is refused, leaving `out` untouched.
bool ToFloat(std::string_view text, float& out) {
    // from_chars for floats is missing on some standard libraries this code builds with
    std::string copy(text);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
}
bool ToBool(std::string_view text, bool& out) {
    if (text == "1" || text == "true" || text == "on") out = true;
    else if (text == "0" || text == "false" || text == "off") out = false;
    else return false;
    return true;
}
}  // namespace

std::string SimulatedAdSettings::Apply(std::string_view overrides) {
    SimulatedAdSettings next = *this;
    std::size_t start = 0;
    // For "fill=0.5,,seed=7" the items start at 0, 9 and 10: the empty one is skipped, and the
    // last ends at the size, 16, which stops the loop. A repeated key takes its last value.
    while (start <= overrides.size()) {
        std::size_t comma = overrides.find(',', start);
        if (comma == std::string_view::npos) comma = overrides.size();
        const std::string_view item = overrides.substr(start, comma - start);
        start = comma + 1;
        if (item.empty()) {
            if (comma >= overrides.size()) break;
            continue;
        }
        const std::size_t eq = item.find('=');
        if (eq == std::string_view::npos) return fmt::format("\"{}\" is not KEY=VALUE", item);
        // Splitting at the first "=" lets a value contain more of them, but never a comma, so an
        // `error` message cannot hold one.
        const std::string_view key = item.substr(0, eq), value = item.substr(eq + 1);
        bool ok = true;
        // No lower bound here, since a negative delay has its own meaning.
        if (key == "init_delay") ok = ToFloat(value, next.initDelay);
        else if (key == "fill") ok = ToFloat(value, next.fill) && next.fill >= 0.0f && next.fill <= 1.0f;
        else if (key == "latency") ok = ToFloat(value, next.latency) && next.latency >= 0.0f;
        else if (key == "error") next.error = std::string(value);
        else if (key == "interstitial_length") ok = ToFloat(value, next.interstitialLength) && next.interstitialLength >= 0.0f;
        else if (key == "close_after") ok = ToFloat(value, next.closeAfter) && next.closeAfter >= 0.0f;
        else if (key == "rewarded_length") ok = ToFloat(value, next.rewardedLength) && next.rewardedLength >= 0.0f;
        else if (key == "autoclose") ok = ToBool(value, next.autoClose);
        else if (key == "drop_close") ok = ToBool(value, next.dropClose);
        else if (key == "seed") {
            const auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), next.seed);
            // Trailing characters are refused, as is a minus sign, because the seed is unsigned.
            ok = ec == std::errc() && p == value.data() + value.size();
        } else return fmt::format("unknown ad network setting \"{}\"", key);
        if (!ok) return fmt::format("ad network setting {}: \"{}\" is not a valid value", key, value);
        if (comma >= overrides.size()) break;
    }
    *this = std::move(next);
    return {};
}

}  // namespace platform
