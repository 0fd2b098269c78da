/*
 * Maps the fields of the ad settings asset for the type registry and gives out the one shared
 * instance, loaded by name and kept in s_Config. SetInstance fills the same slot, so a config set
 * that way is found there and no load takes place.
 */
#include "cartbrawl/ads/AdmobConfig.h"

#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void AdmobConfig::Register(platform::TypeRegistry& registry) {
    using Tag = platform::TagForChildDirectedTreatment;
    registry.Asset<AdmobConfig>("AdmobConfig")
        .Field("m_UseTestAds", &AdmobConfig::m_UseTestAds)
        .Field("m_UseTestDevices", &AdmobConfig::m_UseTestDevices)
        .Enum("m_TagForChildren", &AdmobConfig::m_TagForChildren,
              {{"Unspecified", Tag::Unspecified}, {"False", Tag::False}, {"True", Tag::True}})
        .Enum("m_MaxAdContentRating", &AdmobConfig::m_MaxAdContentRating,
              {{"G", MaxAdContentRatingTypes::G},
               {"MA", MaxAdContentRatingTypes::MA},
               {"PG", MaxAdContentRatingTypes::PG},
               {"T", MaxAdContentRatingTypes::T},
               {"Unspecified", MaxAdContentRatingTypes::Unspecified}})
        .Field("m_InterstitialInterval", &AdmobConfig::m_InterstitialInterval)
        .Field("m_ShareCooldownWithRewardedVideo", &AdmobConfig::m_ShareCooldownWithRewardedVideo);
}

AdmobConfig* AdmobConfig::Instance() {
    // When nothing could be loaded the slot stays empty: the caller gets null and has to check for
    // it, and the next call tries the load again.
    if (!s_Config) s_Config = platform::Resources::Load<AdmobConfig>(c_ResourceName);
    return s_Config.Get();
}

// The authored ad unit ids are used only when the switch is off and the build is not a development
// one.
bool AdmobConfig::UseTestAds() const { return m_UseTestAds || platform::Log::IsDevelopmentBuild(); }

}  // namespace com::zarvo::ads
