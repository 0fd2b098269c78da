/*
 * Describes to the type registry how authored data fills the settings of the simulated ad network.
 * Seven keys are bound; `autoClose`, `dropClose` and `seed` have none here, so this binding leaves
 * them at their code defaults.
 */
#include "platform/services/SimulatedAdNetworkSettings.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void SimulatedAdNetworkSettings::Register(TypeRegistry& registry) {
    // Custom loaders are used because the values sit inside the nested `m_Settings`. Key and field
    // names are independent, as with `m_FillRate` and `fill`, so renaming a field leaves authored
    // data readable.
    registry.Asset<SimulatedAdNetworkSettings>("SimulatedAdNetworkSettings")
        .Custom("m_InitDelay", [](SimulatedAdNetworkSettings& s, const Json& v, LoadContext& c) { Decode(s.m_Settings.initDelay, v, c); })
        .Custom("m_FillRate", [](SimulatedAdNetworkSettings& s, const Json& v, LoadContext& c) { Decode(s.m_Settings.fill, v, c); })
        .Custom("m_LoadLatency", [](SimulatedAdNetworkSettings& s, const Json& v, LoadContext& c) { Decode(s.m_Settings.latency, v, c); })
        .Custom("m_FailedLoadError", [](SimulatedAdNetworkSettings& s, const Json& v, LoadContext& c) { Decode(s.m_Settings.error, v, c); })
        .Custom("m_InterstitialLength", [](SimulatedAdNetworkSettings& s, const Json& v, LoadContext& c) { Decode(s.m_Settings.interstitialLength, v, c); })
        .Custom("m_CloseAfter", [](SimulatedAdNetworkSettings& s, const Json& v, LoadContext& c) { Decode(s.m_Settings.closeAfter, v, c); })
        .Custom("m_RewardedLength", [](SimulatedAdNetworkSettings& s, const Json& v, LoadContext& c) { Decode(s.m_Settings.rewardedLength, v, c); });
}

}  // namespace platform
