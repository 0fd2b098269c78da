/*
 * Passes load, show and state queries for a full-screen ad to its network, for as long as the
 * network exists and the ad is not destroyed. Attaching at construction yields the id, and Destroy
 * detaches once.
 */
#include "platform/services/FullScreenAd.h"

#include "platform/services/AdNetwork.h"

namespace platform {

FullScreenAd::FullScreenAd(AdNetwork& network, AdFormat format, std::string adUnitId)
    : m_network(&network), m_format(format), m_adUnitId(std::move(adUnitId)) {
    // The derived part is not built yet here, so Attach can use only the base members.
    m_id = network.Attach(*this);
}

FullScreenAd::~FullScreenAd() { Destroy(); }

void FullScreenAd::LoadAd(const AdRequest& request) {
    if (AdNetwork* n = m_network.Get(); n && !m_destroyed) n->Load(*this, request);
}

bool FullScreenAd::IsLoaded() const {
    const AdNetwork* n = m_network.Get();
    return n && !m_destroyed && n->IsLoaded(*this);
}

void FullScreenAd::Show() {
    if (AdNetwork* n = m_network.Get(); n && !m_destroyed) n->Show(*this);
}

void FullScreenAd::Destroy() {
    if (m_destroyed) return;
    m_destroyed = true;
    if (AdNetwork* n = m_network.Get()) n->Detach(*this);
}

}  // namespace platform
