/*
 * Fills the six ids of one platform from JSON, through a codec that pairs each key with its
 * member.
 */
#include "cartbrawl/ads/AdmobDefaultAdsPlatform.h"

#include "platform/data/FieldCodec.h"

namespace com::zarvo::ads {

void Decode(AdmobDefaultAdsPlatform& out, const platform::Json& v, platform::LoadContext& ctx) {
    using P = AdmobDefaultAdsPlatform;
    // Built on the first call and reused for later ones. A new id needs a line here as well as a
    // member, or its key is not mapped.
    static const auto codec = platform::StructCodec<P>()
                                  .Field("m_Banner", &P::m_Banner)
                                  .Field("m_Interstitial", &P::m_Interstitial)
                                  .Field("m_InterstitialVideo", &P::m_InterstitialVideo)
                                  .Field("m_RewardedVideo", &P::m_RewardedVideo)
                                  .Field("m_NativeAdvanced", &P::m_NativeAdvanced)
                                  .Field("m_NativeAdvancedVideo", &P::m_NativeAdvancedVideo);
    codec.Decode(out, v, ctx);
}

}  // namespace com::zarvo::ads
