/*
 * Reads the two ad unit ids from JSON by their field names, through a codec built once on the
 * first decode.
 */
#include "cartbrawl/ads/AdmobPlatform.h"

#include "platform/data/FieldCodec.h"

namespace com::zarvo::ads {

void Decode(AdmobPlatform& out, const platform::Json& v, platform::LoadContext& ctx) {
    static const auto codec = platform::StructCodec<AdmobPlatform>()
                                  .Field("m_Android", &AdmobPlatform::m_Android)
                                  .Field("m_iOS", &AdmobPlatform::m_iOS);
    codec.Decode(out, v, ctx);
}

}  // namespace com::zarvo::ads
