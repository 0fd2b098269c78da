#pragma once

namespace com::zarvo::ads {

/// The highest content rating of the ads that may be served.
enum class MaxAdContentRatingTypes { G = 0, MA = 1, PG = 2, T = 3, Unspecified = 4 };

}  // namespace com::zarvo::ads
