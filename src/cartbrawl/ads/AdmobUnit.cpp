/*
 * Runs the load cycle for the ad units: wait for the network or the retry delay, call the derived
 * `Request`, then pass its answer to the derived handler. Derived classes supply the events to
 * listen to, which are null while they hold no ad.
 */
#include "cartbrawl/ads/AdmobUnit.h"

#include "cartbrawl/ads/AdmobInitializer.h"
#include "platform/data/TypeRegistry.h"

namespace com::zarvo::ads {

void AdmobUnit::Register(platform::TypeRegistry& registry) {
    registry.Component<AdmobUnit>("AdmobUnit")
        .Field("m_Alias", &AdmobUnit::m_Alias)
        .Field("m_AdUnitId", &AdmobUnit::m_AdUnitId)
        .Field("m_TimeToTryAgain", &AdmobUnit::m_TimeToTryAgain);
}

platform::Sequence AdmobUnit::RequestWhenInitialized() {
    while (!AdmobInitializer::IsInitialized()) co_await platform::NextFrame{};
    Request();
}

platform::Sequence AdmobUnit::RetryRoutine() {
    co_await platform::WaitSeconds{m_TimeToTryAgain};
    Request();
}

void AdmobUnit::ListenForLoad() {
    // Reads the events from the ad held now, so a unit must create its ad before calling this.
    if (LoadedEvent* loaded = AdLoaded()) loaded->Add(this, &AdmobUnit::OnLoaded);
    if (FailedToLoadEvent* failed = AdFailedToLoad()) failed->Add(this, &AdmobUnit::OnFailedToLoad);
}

void AdmobUnit::StopListeningForLoad() {
    if (LoadedEvent* loaded = AdLoaded()) loaded->Remove(this, &AdmobUnit::OnLoaded);
    if (FailedToLoadEvent* failed = AdFailedToLoad()) failed->Remove(this, &AdmobUnit::OnFailedToLoad);
}

void AdmobUnit::OnLoaded() {
    // Done before the handler runs, because a handler may start another load, and a leftover copy
    // would then hear that answer as well.
    StopListeningForLoad();
    HandleOnAdLoaded();
}

void AdmobUnit::OnFailedToLoad(const platform::AdFailedToLoadArgs* args) {
    StopListeningForLoad();
    HandleOnAdFailedToLoad(args);
}

}  // namespace com::zarvo::ads
