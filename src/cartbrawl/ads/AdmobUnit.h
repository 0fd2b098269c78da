#pragma once
#include <string>

#include "cartbrawl/ads/AdmobPlatform.h"
#include "platform/core/Event.h"
#include "platform/scene/Component.h"
#include "platform/services/AdLoadError.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// What the banner, interstitial and rewarded video units share: the authored unit, asking
/// for an ad once the network is ready, hearing the answer to each load once, and asking
/// again some seconds after a failure.
class AdmobUnit : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    const std::string& Alias() const { return m_Alias; }

    std::string m_Alias;
    AdmobPlatform m_AdUnitId;
    float m_TimeToTryAgain = 5.0f;

protected:
    using LoadedEvent = platform::Event<>;
    using FailedToLoadEvent = platform::Event<const platform::AdFailedToLoadArgs*>;

    /// The load notifications of the ad object this unit holds; null while it holds none.
    virtual LoadedEvent* AdLoaded() const = 0;
    virtual FailedToLoadEvent* AdFailedToLoad() const = 0;
    /// Asks the network for an ad.
    virtual void Request() = 0;
    /// The answer to the last load, heard once (the unit has stopped listening by then).
    virtual void HandleOnAdLoaded() = 0;
    virtual void HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args) = 0;

    /// Waits for the network to be initialized, then requests.
    platform::Sequence RequestWhenInitialized();
    /// Waits `m_TimeToTryAgain`, then requests again.
    platform::Sequence RetryRoutine();
    /// Listens for the answer to the load just asked of the held ad.
    void ListenForLoad();
    /// Stops listening for the answer to a load of the held ad.
    void StopListeningForLoad();

private:
    void OnLoaded();
    void OnFailedToLoad(const platform::AdFailedToLoadArgs* args);
};

}  // namespace com::zarvo::ads
