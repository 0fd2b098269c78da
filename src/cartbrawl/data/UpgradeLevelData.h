#pragma once

#include "platform/data/LoadContext.h"

namespace com::zarvo::cartbrawl::data {

/// One level of an upgrade track.
struct UpgradeLevelData {
    /// Money charged to reach this level; level 0's cost is never charged.
    int Cost = 0;
    /// The track's effect while this level is current.
    float Value = 0.0f;
};

void Decode(UpgradeLevelData& out, const platform::Json& v, platform::LoadContext& ctx);

}  // namespace com::zarvo::cartbrawl::data
