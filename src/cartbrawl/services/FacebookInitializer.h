#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::orbitpen::Facebook {

/// Starts the social-network service and reports an app activation at start and at every
/// return of the app to the foreground. One lives for the whole process.
class FacebookInitializer : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// The start-up creator: a new object "Facebook Initializer" carrying this component.
    static void Create();
    static FacebookInitializer* Instance() { return m_Instance.Get(); }

    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    void Activate();
    static inline platform::Ref<FacebookInitializer> m_Instance;
};

}  // namespace com::zarvo::orbitpen::Facebook
