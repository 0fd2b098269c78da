#pragma once
#include <string>

#include "platform/data/DataAsset.h"
#include "platform/services/SimulatedAdSettings.h"

namespace platform {

class TypeRegistry;

/// The authored behaviour of the local ad network (the "SimulatedAdNetwork" resource).
class SimulatedAdNetworkSettings : public DataAsset {
public:
    static void Register(TypeRegistry& registry);
    const SimulatedAdSettings& Settings() const { return m_Settings; }

private:
    SimulatedAdSettings m_Settings;
};

}  // namespace platform
