/*
 * Creates one lasting object through a start-up creator and reports app activations from it. Awake
 * settles which instance stays and sends the first report, and later ones follow when a pause
 * ends.
 */
#include "cartbrawl/services/FacebookInitializer.h"

#include "platform/data/TypeRegistry.h"
#include "platform/engine/SceneManager.h"
#include "platform/scene/World.h"
#include "platform/services/SocialService.h"

namespace com::zarvo::orbitpen::Facebook {

void FacebookInitializer::Register(platform::TypeRegistry& registry) {
    registry.Component<FacebookInitializer>("FacebookInitializer");
    platform::SceneManager::AddStaticCreator("FacebookInitializer", &FacebookInitializer::Create);
}

void FacebookInitializer::Create() {
    platform::World::Current().CreateObject("Facebook Initializer").AddComponent<FacebookInitializer>();
}

void FacebookInitializer::Awake() {
    // A second instance destroys itself and returns before Activate, so it sends no extra report.
    if (FacebookInitializer* other = m_Instance.Get(); other && other != this && !other->IsDestroyed()) {
        Object().GetWorld().Destroy(*this);
        return;
    }
    m_Instance = this;
    // Detached first, so that it does not depend on the lifetime of a parent object.
    Object().SetParent(nullptr);
    Object().SetKeepAlive(true);
    Activate();
}

void FacebookInitializer::OnApplicationPause(bool paused) {
    if (!paused) Activate();
}

void FacebookInitializer::Activate() {
    // Before initialisation the report is handed over as the callback of Init, because it needs a
    // running service.
    if (platform::SocialService::IsInitialized())
        platform::SocialService::ActivateApp();
    else
        platform::SocialService::Init([] { platform::SocialService::ActivateApp(); });
}

}  // namespace com::zarvo::orbitpen::Facebook
