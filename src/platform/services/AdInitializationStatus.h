#pragma once
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class AdapterState { NotReady, Ready };

/// How one mediation adapter came out of the network's initialisation.
struct AdapterStatus {
    AdapterState initializationState = AdapterState::NotReady;
    std::string description;
    /// As the network reports it (milliseconds).
    int latency = 0;
};

/// What the network's initialisation hands its completion callback: adapter name to
/// status, in the network's order.
struct AdInitializationStatus {
    std::vector<std::pair<std::string, AdapterStatus>> adapters;
};

}  // namespace platform
