/*
 * Runs the request and retry cycle shared by the full-screen ad units. A request waits until the
 * network is up; the answer to a load detaches both listeners and goes to the derived class's
 * handler; RetryRoutine waits and then calls the derived Request again.
 */
#include "cartbrawl/ads/AdmobFullScreenUnit.h"

#include "cartbrawl/ads/AdmobInitializer.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void AdmobFullScreenUnit::Register(platform::TypeRegistry& registry) {
    registry.Component<AdmobFullScreenUnit>("AdmobFullScreenUnit")
        .Field("m_Alias", &AdmobFullScreenUnit::m_Alias)
        .Field("m_AdUnitId", &AdmobFullScreenUnit::m_AdUnitId)
        .Field("m_TimeToTryAgain", &AdmobFullScreenUnit::m_TimeToTryAgain);
}

// The flag is tested before the first wait, so a network that is already up gets the request
// without losing a frame.
platform::Sequence AdmobFullScreenUnit::RequestWhenInitialized() {
    while (!AdmobInitializer::IsInitialized()) co_await platform::NextFrame{};
    Request();
}

platform::Sequence AdmobFullScreenUnit::RetryRoutine() {
    co_await platform::WaitSeconds{m_TimeToTryAgain};
    Request();
}

void AdmobFullScreenUnit::Load() {
    platform::FullScreenAd* ad = Ad();
    if (!ad) return;
    ad->LoadAd(platform::AdRequest{});
    ad->OnAdLoaded.Add(this, &AdmobFullScreenUnit::OnLoaded);
    ad->OnAdFailedToLoad.Add(this, &AdmobFullScreenUnit::OnFailedToLoad);
}

void AdmobFullScreenUnit::StopListeningForLoad() {
    platform::FullScreenAd* ad = Ad();
    if (!ad) return;
    ad->OnAdLoaded.Remove(this, &AdmobFullScreenUnit::OnLoaded);
    ad->OnAdFailedToLoad.Remove(this, &AdmobFullScreenUnit::OnFailedToLoad);
}

void AdmobFullScreenUnit::OnLoaded() {
    // Detaching comes first because the handler may replace the held ad; Ad() would then give
    // another object and the old one would keep its listeners.
    StopListeningForLoad();
    HandleOnAdLoaded();
}

void AdmobFullScreenUnit::OnFailedToLoad(const platform::AdFailedToLoadArgs* args) {
    StopListeningForLoad();
    HandleOnAdFailedToLoad(args);
}

}  // namespace com::zarvo::ads
