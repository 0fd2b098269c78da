/*
 * Configures the ad network from AdmobConfig, starts it and records its answer. Start does nothing
 * once s_IsInitialized is set; otherwise it sends the request configuration and then starts the
 * network, and OnInitialize sets the flag when the answer arrives. AdmobFullScreenUnit holds its
 * first request back until AdmobInitializer reports that it is initialized.
 */
#include "cartbrawl/ads/AdmobInitializer.h"

#include <fmt/format.h>

#include "cartbrawl/ads/AdmobConfig.h"
#include "cartbrawl/ads/AdmobTestDevices.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/AdNetwork.h"

namespace com::zarvo::ads {

void AdmobInitializer::Register(platform::TypeRegistry& registry) {
    registry.Component<AdmobInitializer>("AdmobInitializer");
}

// Translates case by case instead of casting, so the numbers behind the two enums need not agree;
// a value outside the listed cases becomes Unspecified.
platform::MaxAdContentRating AdmobInitializer::GetMaxAdContentRating(MaxAdContentRatingTypes rating) {
    switch (rating) {
        case MaxAdContentRatingTypes::G: return platform::MaxAdContentRating::G;
        case MaxAdContentRatingTypes::MA: return platform::MaxAdContentRating::MA;
        case MaxAdContentRatingTypes::PG: return platform::MaxAdContentRating::PG;
        case MaxAdContentRatingTypes::T: return platform::MaxAdContentRating::T;
        default: return platform::MaxAdContentRating::Unspecified;
    }
}

void AdmobInitializer::Start() {
    if (s_IsInitialized) return;
    platform::RequestConfiguration configuration;
    const AdmobConfig* config = AdmobConfig::Instance();
    // Without a config asset the network still starts, with the configuration's own defaults.
    if (config) {
        configuration.tagForChildDirectedTreatment = config->TagForChildren();
        if (config->UseTestDevices()) {
            platform::Log::Info("AdmobInitializer.Start(): Using test devices...");
            configuration.testDeviceIds = AdmobTestDevices::TestDevices();
        }
        configuration.maxAdContentRating = GetMaxAdContentRating(config->MaxAdContentRating());
    }
    platform::AdNetwork& network = platform::AdNetwork::Current();
    // Sent before Initialize, so the child treatment tag and the content rating are in place when
    // the network starts.
    network.SetRequestConfiguration(configuration);
    // A static callback: the answer counts even if this object is gone by then.
    network.Initialize(&AdmobInitializer::OnInitialize);
}

void AdmobInitializer::OnInitialize(const platform::AdInitializationStatus& status) {
    platform::Log::Info("Admob Init Callback");
    for (const auto& [name, adapter] : status.adapters)
        platform::Log::Info(fmt::format("{} - {} - {}", name,
                                        adapter.initializationState == platform::AdapterState::Ready ? "Ready" : "NotReady",
                                        adapter.latency));
    // Set whatever the adapters report: one that is NotReady is only logged and does not hold back
    // the units that wait for the network.
    s_IsInitialized = true;
}

}  // namespace com::zarvo::ads
