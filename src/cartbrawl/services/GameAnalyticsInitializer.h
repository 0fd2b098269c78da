#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::orbitpen::Analytics {

/// Starts the analytics service once per app start.
class GameAnalyticsInitializer : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The start-up creator: a new object "GameAnalytics Initializer" carrying this component.
    static void Create();
    /// Initialises the service now if nobody did yet; always true afterwards.
    static bool IsInitialized();

    void Start() override;

private:
    static inline bool _isInitialized = false;
};

}  // namespace com::zarvo::orbitpen::Analytics
