#pragma once
#include <optional>
#include <string>

namespace platform {

/// Why an ad did not load.
struct LoadAdError {
    int code = 0;
    std::string message;
    std::string domain = "com.google.android.gms.ads";
    /// The text form the network logs: code, domain and message.
    std::string ToString() const;
};

/// The arguments of a failed-load notification; the network may leave out the error.
struct AdFailedToLoadArgs {
    std::optional<LoadAdError> loadAdError;
};

}  // namespace platform
