/*
 * Hands one registry to the ad network settings first and the overlay second, keeping no state.
 */
#include "platform/services/ServicesTypes.h"

#include "platform/services/AdOverlay.h"
#include "platform/services/SimulatedAdNetworkSettings.h"

namespace platform {

void RegisterServicesTypes(TypeRegistry& registry) {
    SimulatedAdNetworkSettings::Register(registry);
    AdOverlay::Register(registry);
}

}  // namespace platform
