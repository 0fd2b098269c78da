#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class Renderer;
class SpriteRenderer;
}  // namespace platform

namespace com::zarvo::cartbrawl::character {

/// Paints the character's body and arrow in its team's material and colour.
class CharacterColor : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    void Start() override;

    // Authored values.
    platform::Ref<platform::Renderer> m_Character;
    platform::Ref<platform::SpriteRenderer> m_Arrow;
};

}  // namespace com::zarvo::cartbrawl::character
