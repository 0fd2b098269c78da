/*
 * Passes a banner's requests on to the ad network it attached to when constructed, which also gave
 * it its id. Requests are dropped once the banner is destroyed or the network is gone.
 */
#include "platform/services/BannerView.h"

#include "platform/services/AdNetwork.h"

namespace platform {

BannerView::BannerView(AdNetwork& network, std::string adUnitId, AdSize size, AdPosition position)
    : m_network(&network), m_adUnitId(std::move(adUnitId)), m_size(size), m_position(position) {
    m_id = network.Attach(*this);
}

BannerView::~BannerView() { Destroy(); }

void BannerView::LoadAd(const AdRequest& request) {
    if (AdNetwork* n = m_network.Get(); n && !m_destroyed) n->Load(*this, request);
}
void BannerView::Show() {
    if (AdNetwork* n = m_network.Get(); n && !m_destroyed) n->SetBannerVisible(*this, true);
}
void BannerView::Hide() {
    if (AdNetwork* n = m_network.Get(); n && !m_destroyed) n->SetBannerVisible(*this, false);
}
void BannerView::Destroy() {
    if (m_destroyed) return;
    // Set before Detach, so a call made back into the banner meanwhile does nothing.
    m_destroyed = true;
    if (AdNetwork* n = m_network.Get()) n->Detach(*this);
}

}  // namespace platform
