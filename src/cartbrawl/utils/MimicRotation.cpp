/*
 * Start drops the component when no source is set, and Update then copies the source's world
 * rotation onto this object.
 */
#include "cartbrawl/utils/MimicRotation.h"

#include "platform/data/TypeRegistry.h"
#include "platform/scene/World.h"

namespace com::zarvo::cartbrawl::utils {

void MimicRotation::Register(platform::TypeRegistry& registry) {
    registry.Component<MimicRotation>("MimicRotation").Field("m_MimicFrom", &MimicRotation::m_MimicFrom);
}

void MimicRotation::Start() {
    if (!m_MimicFrom) Object().GetWorld().Destroy(*this);
}

void MimicRotation::Update() {
    // If the source no longer resolves, the object keeps its last rotation.
    if (platform::SceneObject* source = m_MimicFrom.Get()) GetTransform().SetRotation(source->GetTransform().Rotation());
}

}  // namespace com::zarvo::cartbrawl::utils
