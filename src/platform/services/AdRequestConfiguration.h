#pragma once
#include <string>
#include <vector>

namespace platform {

/// The ad network's child-directed treatment tag; the numbers are the network's own.
enum class TagForChildDirectedTreatment { Unspecified = -1, False = 0, True = 1 };

/// The highest content rating of the ads the network may serve.
enum class MaxAdContentRating { Unspecified, G, PG, T, MA };

/// Settings applied to every request of the process.
struct RequestConfiguration {
    TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
    std::vector<std::string> testDeviceIds;
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

}  // namespace platform
