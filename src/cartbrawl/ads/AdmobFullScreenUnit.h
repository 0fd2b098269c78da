#pragma once
#include <string>

#include "cartbrawl/ads/AdmobPlatform.h"
#include "platform/scene/Component.h"
#include "platform/services/FullScreenAd.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::ads {

/// What the interstitial and the rewarded video units share: the authored unit, asking
/// for an ad once the network is ready, hearing the answer of each load once, and asking
/// again some seconds after a failure.
class AdmobFullScreenUnit : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    const std::string& Alias() const { return m_Alias; }

    std::string m_Alias;
    AdmobPlatform m_AdUnitId;
    float m_TimeToTryAgain = 5.0f;

protected:
    /// The ad object this unit holds, if any.
    virtual platform::FullScreenAd* Ad() const = 0;
    /// Asks the network for an ad.
    virtual void Request() = 0;
    /// The answer to the last load, heard once (the unit stops listening first).
    virtual void HandleOnAdLoaded() = 0;
    virtual void HandleOnAdFailedToLoad(const platform::AdFailedToLoadArgs* args) = 0;

    /// Waits for the network to be initialized, then requests.
    platform::Sequence RequestWhenInitialized();
    /// Waits `m_TimeToTryAgain`, then requests again.
    platform::Sequence RetryRoutine();
    /// Loads the held ad and listens for the answer.
    void Load();
    /// Stops listening for the answer to a load of the held ad.
    void StopListeningForLoad();

private:
    void OnLoaded();
    void OnFailedToLoad(const platform::AdFailedToLoadArgs* args);
};

}  // namespace com::zarvo::ads
