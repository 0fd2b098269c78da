#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::utils {

/// Copies the world rotation of `m_MimicFrom` every frame; without a source it removes itself.
class MimicRotation : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    void Start() override;
    void Update() override;

private:
    platform::Ref<platform::SceneObject> m_MimicFrom;
};

}  // namespace com::zarvo::cartbrawl::utils
