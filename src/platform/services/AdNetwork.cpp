/*
 * Keeps the process's one ad network in a lazily filled slot, and builds ad objects tied to the
 * network that creates them.
 */
#include "platform/services/AdNetwork.h"

#include "platform/services/SimulatedAdNetwork.h"

namespace platform {
namespace {
std::unique_ptr<AdNetwork>& Slot() {
    // Never torn down: ad objects held by statics may outlive every other object.
    static auto* slot = new std::unique_ptr<AdNetwork>();
    return *slot;
}
}  // namespace

AdNetwork& AdNetwork::Current() {
    // An empty slot, on first use or after a null install, gets the simulated network here.
    if (!Slot()) Slot() = std::make_unique<SimulatedAdNetwork>();
    return *Slot();
}

// The assignment destroys the previous network, so a reference kept from Current() must not be
// used afterwards.
void AdNetwork::Install(std::unique_ptr<AdNetwork> network) { Slot() = std::move(network); }

std::unique_ptr<InterstitialAd> AdNetwork::CreateInterstitialAd(std::string adUnitId) {
    return std::make_unique<InterstitialAd>(*this, std::move(adUnitId));
}
std::unique_ptr<RewardedAd> AdNetwork::CreateRewardedAd(std::string adUnitId) {
    return std::make_unique<RewardedAd>(*this, std::move(adUnitId));
}
std::unique_ptr<BannerView> AdNetwork::CreateBannerView(std::string adUnitId, AdSize size, AdPosition position) {
    return std::make_unique<BannerView>(*this, std::move(adUnitId), size, position);
}

}  // namespace platform
