#pragma once
#include "cartbrawl/character/CharacterPushEvent.h"
#include "platform/scene/AuthoredEvent.h"
#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class BoxCollider;
class Collider;
}  // namespace platform

namespace com::zarvo::cartbrawl::character {

class Character;
class CharacterPushBehaviour;

/// The trigger box in front of a character: starts a push when a rival of another team
/// enters while the owner is empty-handed, and relays the push animation's hit and end.
class CharacterPushArea : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Raised with the target when a push can start.
    CharacterPushEvent OnPushStart;
    /// Raised with the target at the hit.
    CharacterPushEvent OnPush;
    /// Raised when the push animation ends.
    platform::AuthoredEvent<> OnPushFinish;

    CharacterPushBehaviour* CharacterToBePushed() const { return m_CharacterToBePushed.Get(); }
    character::Character* Character() const { return m_character.Get(); }
    platform::BoxCollider* BoxCollider() const { return m_boxCollider.Get(); }

    /// The push animation's hit moment.
    void OnPushCallback();
    /// The push animation's end.
    void OnPushFinished();

    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;

    // Authored values.
    platform::Ref<CharacterPushBehaviour> m_PushBehaviour;

private:
    /// Off for one frame, then on: whatever still overlaps is reported as entering again.
    platform::Sequence RestartColliderRoutine();

    platform::Ref<CharacterPushBehaviour> m_CharacterToBePushed;
    platform::Ref<character::Character> m_character;
    platform::Ref<platform::BoxCollider> m_boxCollider;
};

}  // namespace com::zarvo::cartbrawl::character
