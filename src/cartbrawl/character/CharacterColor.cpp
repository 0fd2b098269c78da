/*
 * Copies the team's material and colour to the character's renderers once, in Start. Nothing here
 * applies them again, so the team must be in place before Start runs.
 */
#include "cartbrawl/character/CharacterColor.h"

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void CharacterColor::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterColor>("CharacterColor")
        .Field("m_Character", &CharacterColor::m_Character)
        .Field("m_Arrow", &CharacterColor::m_Arrow);
}

void CharacterColor::Start() {
    const Character* character = GetComponent<Character>();
    const CharacterTeam* team = character ? character->CharacterTeam() : nullptr;
    if (!team) {
        // A missing character and a missing team both end here, and the renderers keep their
        // authored look.
        platform::Log::Error("CharacterColor on \"" + Object().Name() + "\" finds no character team");
        return;
    }
    // Either renderer may be absent without affecting the other.
    if (platform::Renderer* body = m_Character.Get()) body->SetMaterial(team->CharacterMaterial());
    if (platform::SpriteRenderer* arrow = m_Arrow.Get()) arrow->SetColor(team->Color());
}

}  // namespace com::zarvo::cartbrawl::character
