/*
 * Advances the ad network each frame and passes on only changes in screen coverage.
 */
#include "platform/services/AdNetworkPump.h"

#include "platform/services/AdNetwork.h"

namespace platform {

void AdNetworkPump::BeginFrame(float realDt) {
    AdNetwork& network = AdNetwork::Current();
    network.Advance(realDt);
    // Read after Advance, so changes made there count this frame.
    const bool covered = network.CoversScreen();
    if (covered == m_suspended) return;
    m_suspended = covered;
    if (m_setPaused) m_setPaused(covered);
}

}  // namespace platform
