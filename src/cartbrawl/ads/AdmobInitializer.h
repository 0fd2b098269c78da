#pragma once
#include "cartbrawl/ads/MaxAdContentRatingTypes.h"
#include "platform/scene/Component.h"
#include "platform/services/AdInitializationStatus.h"
#include "platform/services/AdRequestConfiguration.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// Configures and initialises the ad network before its first frame; every ad unit waits
/// for `IsInitialized`. It must be active in the first scene or on the controller's
/// template, or no ad is ever requested.
class AdmobInitializer : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// False until the network reports its initialisation complete; never false again.
    static bool IsInitialized() { return s_IsInitialized; }
    /// The network's rating for ours (`Unspecified` and anything unknown: unspecified).
    static platform::MaxAdContentRating GetMaxAdContentRating(MaxAdContentRatingTypes rating);
    /// Forgets the initialisation (each test plays a process of its own).
    static void ResetForTests() { s_IsInitialized = false; }

    void Start() override;

private:
    static void OnInitialize(const platform::AdInitializationStatus& status);
    static inline bool s_IsInitialized = false;
};

}  // namespace com::zarvo::ads
