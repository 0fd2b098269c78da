/*
 * Turns movement, carrying and push state into animator parameters. Start finds the mover, lets
 * the variant look up its speed source through Prepare, and then subscribes to the grabber and the
 * push behaviour. From then on Update polls the speed each frame, while the other parameters
 * change only when an event arrives. The references are looked up again on each call and skipped
 * when missing, so a character without a grabber or push behaviour still gets its running
 * animation.
 */
#include "cartbrawl/character/CharacterAnimationBehaviour.h"

#include <glm/glm.hpp>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/animation/Animator.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::character {

namespace {

// Filled by position in Ids(), so the order of these fields must match the order of the hashed
// names there; swapping two would silently drive the wrong parameter.
struct ParameterIds {
    int speed;
    int speedMultiplier;
    int carrying;
    int push;
    int fallFront;
    int isFalling;
};

// Built on the first call and then shared by every instance, so the names are not hashed again
// each frame.
const ParameterIds& Ids() {
    static const ParameterIds ids{
        platform::Animator::StringToHash("Speed"),    platform::Animator::StringToHash("SpeedMultiplier"),
        platform::Animator::StringToHash("Carrying"), platform::Animator::StringToHash("Push"),
        platform::Animator::StringToHash("FallFront"), platform::Animator::StringToHash("IsFalling"),
    };
    return ids;
}

// Unit vector of the model's forward direction, or zero when the character or its model is missing
// or the forward has no length. A zero vector makes the dot product in CharacterPushed 0, which
// selects the backward fall.
glm::vec3 FacingOf(const Character* character) {
    const platform::Transform* model = character ? character->RotationModel() : nullptr;
    if (!model) return glm::vec3(0.0f);
    const glm::vec3 f = model->Forward();
    const float length = glm::length(f);
    return length > 0.0f ? f / length : glm::vec3(0.0f);
}

}  // namespace

void CharacterAnimationBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAnimationBehaviour>("CharacterAnimationBehaviour")
        .Field("m_Animator", &CharacterAnimationBehaviour::m_Animator)
        .Field("m_ProductGrabber", &CharacterAnimationBehaviour::m_ProductGrabber)
        .Field("m_PushBehaviour", &CharacterAnimationBehaviour::m_PushBehaviour)
        .Method("ProductsUpated", &CharacterAnimationBehaviour::ProductsUpated)
        .Method("CharacterPush", &CharacterAnimationBehaviour::CharacterPush)
        .Method("CharacterPushed", &CharacterAnimationBehaviour::CharacterPushed)
        .Method("CharacterPushedFinished", &CharacterAnimationBehaviour::CharacterPushedFinished);
}

void CharacterAnimationBehaviour::Start() {
    m_movement = GetComponent<characterio::CharacterIOMovement>();
    // Called once the mover is stored, so a variant can already use CharacterMovement() in its
    // Prepare.
    Prepare();
    if (product::ProductGrabber* grabber = m_ProductGrabber.Get()) {
        grabber->OnProductGrabbed.Add(this, &CharacterAnimationBehaviour::ProductsUpated);
        grabber->OnProductDropped.Add(this, &CharacterAnimationBehaviour::ProductsUpated);
    }
    if (CharacterPushBehaviour* push = m_PushBehaviour.Get()) {
        push->OnPush.Add(this, &CharacterAnimationBehaviour::CharacterPush);
        push->OnPushed.Add(this, &CharacterAnimationBehaviour::CharacterPushed);
        push->OnFinishBePushed.Add(this, &CharacterAnimationBehaviour::CharacterPushedFinished);
    }
}

void CharacterAnimationBehaviour::Update() {
    platform::Animator* animator = m_Animator.Get();
    if (!animator) return;
    const float speed = CurrentSpeed();
    animator->SetFloat(Ids().speed, speed);
    const characterio::CharacterIOMovement* movement = m_movement.Get();
    const float maxSpeed = movement ? movement->MaxSpeed() : 0.0f;
    // Speed as a share of the mover's top speed: 3 out of 6 gives 0.5. Without a mover or a
    // positive top speed it is 0, which also avoids a division by zero.
    animator->SetFloat(Ids().speedMultiplier, maxSpeed > 0.0f ? speed / maxSpeed : 0.0f);
}

// Sets the flag from the current count instead of toggling it, so the same handler serves grabs
// and drops and a repeated event changes nothing.
void CharacterAnimationBehaviour::ProductsUpated() {
    platform::Animator* animator = m_Animator.Get();
    const product::ProductGrabber* grabber = m_ProductGrabber.Get();
    if (animator && grabber) animator->SetBool(Ids().carrying, grabber->ProductsCarryingCount() > 0);
}

void CharacterAnimationBehaviour::CharacterPush() {
    if (platform::Animator* animator = m_Animator.Get()) animator->SetTrigger(Ids().push);
}

void CharacterAnimationBehaviour::CharacterPushed(CharacterPushBehaviour* otherCharacter) {
    platform::Animator* animator = m_Animator.Get();
    if (!animator) return;
    const Character* pusher = otherCharacter ? otherCharacter->Object().GetComponent<Character>() : nullptr;
    const Character* self = GetComponent<Character>();
    // For two unit vectors this is the cosine of the angle between them: 1 when both face the same
    // way, -1 when they face each other, 0 when side on. Exactly 0 counts as a backward fall.
    const float facing = glm::dot(FacingOf(pusher), FacingOf(self));
    animator->SetBool(Ids().fallFront, facing > 0.0f);
    // Raised after the direction, so FallFront already holds this push's value when the fall is
    // flagged.
    animator->SetBool(Ids().isFalling, true);
}

void CharacterAnimationBehaviour::CharacterPushedFinished() {
    // FallFront keeps its last value here; the next push overwrites it before raising IsFalling
    // again.
    if (platform::Animator* animator = m_Animator.Get()) animator->SetBool(Ids().isFalling, false);
}

}  // namespace com::zarvo::cartbrawl::character
