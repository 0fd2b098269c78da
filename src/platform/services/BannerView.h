#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/services/AdLoadError.h"
#include "platform/services/AdPosition.h"
#include "platform/services/AdRequest.h"

namespace platform {

class AdNetwork;

/// A banner strip of the network at a screen position. A loaded banner is shown until
/// hidden. Notifications come on the main thread, between frames.
class BannerView {
public:
    BannerView(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    const std::string& AdUnitId() const { return m_adUnitId; }
    AdSize Size() const { return m_size; }
    AdPosition Position() const { return m_position; }
    std::uint64_t Id() const { return m_id; }

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    /// Removes the banner; no notification follows.
    void Destroy();
    bool IsDestroyed() const { return m_destroyed; }

    Event<> OnBannerAdLoaded;
    Event<const AdFailedToLoadArgs*> OnBannerAdLoadFailed;

private:
    Ref<AdNetwork> m_network;
    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position;
    std::uint64_t m_id = 0;
    bool m_destroyed = false;
};

}  // namespace platform
