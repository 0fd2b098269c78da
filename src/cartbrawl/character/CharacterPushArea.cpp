/*
 * Turns trigger contacts in front of a character into pushes. On contact it checks that the owner
 * can push, finds the push behaviour above the collider that entered, and raises OnPushStart if
 * that is a rival who can be pushed. The target is remembered, because the hit arrives later
 * through OnPushCallback and has to reach the same character.
 */
#include "cartbrawl/character/CharacterPushArea.h"

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

namespace {

// A missing character or team counts as no rival, so characters without a team neither push nor
// get pushed through this area.
bool AreRivals(const Character* a, const Character* b) {
    const CharacterTeam* teamA = a ? a->CharacterTeam() : nullptr;
    const CharacterTeam* teamB = b ? b->CharacterTeam() : nullptr;
    return teamA && teamB && teamA->Type() != teamB->Type();
}

}  // namespace

void CharacterPushArea::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterPushArea>("CharacterPushArea")
        .Field("m_PushBehaviour", &CharacterPushArea::m_PushBehaviour)
        .Field("OnPushStart", &CharacterPushArea::OnPushStart)
        .Field("OnPush", &CharacterPushArea::OnPush)
        .Field("OnPushFinish", &CharacterPushArea::OnPushFinish)
        .Method("OnPushCallback", &CharacterPushArea::OnPushCallback)
        .Method("OnPushFinished", &CharacterPushArea::OnPushFinished);
}

void CharacterPushArea::Start() {
    m_character = Object().GetComponentInParent<character::Character>();
    m_boxCollider = GetComponent<platform::BoxCollider>();
}

void CharacterPushArea::OnTriggerEnter(platform::Collider& other) {
    const CharacterPushBehaviour* owner = m_PushBehaviour.Get();
    if (!owner || !owner->CanPush()) return;
    // A carried product's collider leads to the character carrying it.
    CharacterPushBehaviour* candidate = other.Object().GetComponentInParent<CharacterPushBehaviour>();
    // Contact with something that belongs to no pushable character, such as scenery, is what
    // triggers the collider restart. A teammate or a protected rival simply ends the check below.
    if (!candidate) {
        StartSequence(RestartColliderRoutine());
        return;
    }
    if (!AreRivals(Character(), candidate->Character()) || !candidate->CanBePushed()) return;
    // Stored before the event is raised, so listeners that read CharacterToBePushed already see
    // the new target.
    m_CharacterToBePushed = candidate;
    OnPushStart.Invoke(candidate);
}

void CharacterPushArea::OnPushCallback() { OnPush.Invoke(m_CharacterToBePushed.Get()); }

void CharacterPushArea::OnPushFinished() { OnPushFinish.Invoke(); }

platform::Sequence CharacterPushArea::RestartColliderRoutine() {
    // Re-enabling reports everything still inside as entering, so a rival that was there
    // while we could not push gets another look.
    platform::Ref<platform::BoxCollider> box = m_boxCollider;
    if (platform::BoxCollider* b = box.Get()) b->SetEnabled(false);
    // The box has to stay off across a frame; switching it off and on within one frame could go
    // unnoticed by the physics step.
    co_await platform::NextFrame{};
    if (platform::BoxCollider* b = box.Get()) b->SetEnabled(true);
}

}  // namespace com::zarvo::cartbrawl::character
