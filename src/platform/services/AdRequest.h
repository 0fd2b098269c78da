#pragma once

namespace platform {

/// What an ad load asks for. The game always sends an empty request (no keywords, no
/// extras), so there is nothing in it yet.
struct AdRequest {};

}  // namespace platform
