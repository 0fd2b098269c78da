/*
 * Reads one upgrade level from JSON through a table of its two fields, built on the first call and
 * reused by later ones.
 */
#include "cartbrawl/data/UpgradeLevelData.h"

#include "platform/data/FieldCodec.h"

namespace com::zarvo::cartbrawl::data {

void Decode(UpgradeLevelData& out, const platform::Json& v, platform::LoadContext& ctx) {
    static const platform::StructCodec<UpgradeLevelData> codec =
        platform::StructCodec<UpgradeLevelData>().Field("Cost", &UpgradeLevelData::Cost).Field("Value", &UpgradeLevelData::Value);
    codec.Decode(out, v, ctx);
}

}  // namespace com::zarvo::cartbrawl::data
