#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

/// How the local ad network behaves. The code defaults are what a player sees on a phone
/// with a good connection; the content's "SimulatedAdNetwork" resource, `--ads` and tests
/// change them.
struct SimulatedAdSettings {
    /// Seconds until the initialisation answers; negative: it never answers.
    float initDelay = 0.6f;
    /// Chance that a load succeeds, in [0, 1].
    float fill = 0.9f;
    /// Seconds from a load to its answer.
    float latency = 1.0f;
    /// The message of a failed load's error.
    std::string error = "No fill.";
    /// Seconds an interstitial runs, and after how many its close button appears.
    float interstitialLength = 6.0f;
    float closeAfter = 3.0f;
    /// Seconds a rewarded video runs; the reward is earned at its end.
    float rewardedLength = 15.0f;
    /// An ad closes by itself at its end (no one at the screen: headless runs).
    bool autoClose = true;
    /// The close of a full-screen ad is never reported (a faulty network).
    bool dropClose = false;
    /// Seed of the network's own draws (fill), so a seeded run replays.
    std::uint64_t seed = 0;

    /// Applies "key=value,key=value" (keys: init_delay, fill, latency, error,
    /// interstitial_length, close_after, rewarded_length, autoclose, drop_close, seed).
    /// Returns empty on success, else what is wrong; nothing is changed then.
    std::string Apply(std::string_view overrides);
};

}  // namespace platform
