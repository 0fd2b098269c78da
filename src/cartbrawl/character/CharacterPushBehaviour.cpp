/*
 * Carries out both halves of a push. The pusher is locked in StartPushCharacter, takes the
 * target's products and knocks it down in PushCharacter, and is freed in FinishPushCharacter. The
 * target's half is one sequence, DoBePushed, which changes layer and body state, applies the
 * shove, waits, and restores what it saved. The falling and invincible flags steer CanPush and
 * CanBePushed, while subclasses supply the stop, lock and resume steps for their own mover.
 */
#include "cartbrawl/character/CharacterPushBehaviour.h"

#include <bit>
#include <string>

#include <glm/glm.hpp>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/data/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

namespace {

/// The index of the one layer in `mask` (its highest set bit), or -1 for an empty mask.
/// Closer than this, pusher and target stand in the same spot.
constexpr float c_SameSpotDistance = 1e-4f;

// A mask of 256 has bit 8 set, so its bit width is 9 and the result is 8. Zero or negative masks
// give -1, which DoBePushed takes as no layer to change to.
int LayerOfMask(int mask) {
    if (mask <= 0) return -1;
    return std::bit_width(static_cast<unsigned>(mask)) - 1;
}


}  // namespace

void CharacterPushBehaviour::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterPushBehaviour>("CharacterPushBehaviour")
        .Property("IsInvincible", &CharacterPushBehaviour::IsInvincible)
        .Property("IsFalling", &CharacterPushBehaviour::IsFalling)
        .Field("m_RecoveryTime", &CharacterPushBehaviour::m_RecoveryTime)
        .Field("m_PushForce", &CharacterPushBehaviour::m_PushForce)
        .Field("m_InvincibilityTime", &CharacterPushBehaviour::m_InvincibilityTime)
        .Field("m_NoCollisionLayer", &CharacterPushBehaviour::m_NoCollisionLayer)
        .Field("m_ProductGrabber", &CharacterPushBehaviour::m_ProductGrabber)
        .Method("StartPushCharacter", &CharacterPushBehaviour::StartPushCharacter)
        .Method("PushCharacter", &CharacterPushBehaviour::PushCharacter)
        .Method("FinishPushCharacter", &CharacterPushBehaviour::FinishPushCharacter)
        .Method("BePushed", &CharacterPushBehaviour::BePushed);
}

// A character without a grabber counts as empty-handed.
bool CharacterPushBehaviour::CanPush() const {
    const product::ProductGrabber* grabber = ProductGrabber();
    const bool emptyHanded = !grabber || grabber->ProductsCarryingCount() == 0;
    return emptyHanded && !m_IsFalling;
}

// Stays true longer than IsFalling: the sequence also covers getting up and the invincibility time
// after it.
bool CharacterPushBehaviour::IsBeingPushed() const {
    return IsSequenceRunning(m_fallSequence);
}

// Prepare comes last, so a variant's override can already use the body and the character found
// here.
void CharacterPushBehaviour::Start() {
    m_rigidbody = GetComponent<platform::Rigidbody>();
    m_character = GetComponent<character::Character>();
    Prepare();
}

void CharacterPushBehaviour::StartPushCharacter(CharacterPushBehaviour* /*otherCharacter*/) {
    StopMovement();
    LockMovement();
    OnPush.Invoke();
}

void CharacterPushBehaviour::PushCharacter(CharacterPushBehaviour* otherCharacter) {
    if (!otherCharacter) {
        platform::Log::Error("CharacterPushBehaviour \"" + Object().Name() + "\": push landed without a target");
        return;
    }
    product::ProductGrabber* theirs = otherCharacter->ProductGrabber();
    product::ProductGrabber* mine = ProductGrabber();
    // Products change hands when both sides have a grabber; otherwise the target keeps its stack
    // and is still knocked down.
    if (theirs && mine) {
        // Top of their stack first, so it ends lowest on ours.
        const std::vector<product::GrabbableProduct*> stolen = theirs->StealProducts();
        mine->AddProducts(stolen);
    }
    otherCharacter->BePushed(this);
}

void CharacterPushBehaviour::FinishPushCharacter() {
    // A pusher knocked down during its own push stays locked here; its fall sequence resumes
    // movement when it gets up.
    if (!m_IsFalling) ResumeMovement();
    OnFinishPushing.Invoke();
}

void CharacterPushBehaviour::BePushed(CharacterPushBehaviour* otherCharacter) {
    if (m_IsFalling || IsBeingPushed()) return;
    // The pusher is handed over as a Ref because the sequence spans several frames and looks it up
    // again before using it.
    m_fallSequence = StartSequence(DoBePushed(platform::Ref<CharacterPushBehaviour>(otherCharacter)));
}

platform::Sequence CharacterPushBehaviour::DoBePushed(platform::Ref<CharacterPushBehaviour> otherCharacter) {
    // Knocked down, in the frame of the hit.
    m_IsFalling = true;
    StopMovement();
    LockMovement();
    platform::SceneObject& self = Object();
    // Saved so that getting up can put the character back on the layer it came from.
    const int previousLayer = self.Layer();
    const int fallingLayer = LayerOfMask(m_NoCollisionLayer);
    if (fallingLayer >= 0) {
        self.SetLayer(fallingLayer);
    } else {
        platform::Log::Error("CharacterPushBehaviour \"" + self.Name() + "\": m_NoCollisionLayer holds no layer");
    }
    platform::Ref<platform::Rigidbody> body = m_rigidbody;
    bool wasKinematic = false;
    if (platform::Rigidbody* b = body.Get()) {
        b->SetVelocity(glm::vec3(0.0f));
        // The body must be non-kinematic for the impulse to move it. Its earlier setting is kept,
        // so a body that was kinematic before the fall becomes so again.
        wasKinematic = b->IsKinematic();
        b->SetIsKinematic(false);
    }
    co_await platform::NextFrame{};

    // The shove: horizontally away from the pusher, with the pusher's force.
    CharacterPushBehaviour* pusher = otherCharacter.Get();
    if (platform::Rigidbody* b = body.Get(); b && pusher) {
        glm::vec3 d = GetTransform().Position() - pusher->GetTransform().Position();
        d.y = 0.0f;
        // Solver noise of a few microns between bodies in one spot must not pick a side.
        const float length = glm::length(d);
        // An offset of (3, 1, 4) is flattened to (3, 0, 4) with length 5, giving (0.6, 0, 0.8); a
        // force of 10 makes the impulse (6, 0, 8). In the same spot the direction is zero: the
        // character falls without being shoved, and nothing is divided by a length near zero.
        d = length > c_SameSpotDistance ? d / length : glm::vec3(0.0f);
        b->AddForce(d * pusher->m_PushForce, platform::ForceMode::Impulse);
    }
    // Raised even if the pusher can no longer be found, so listeners must accept a null argument.
    OnPushed.Invoke(pusher);
    co_await platform::WaitSeconds{m_RecoveryTime};

    // Up again, still protected and locked for a moment.
    m_IsInvincible = true;
    // Protection is switched on before falling is switched off, so CanBePushed stays false across
    // the change.
    m_IsFalling = false;
    if (fallingLayer >= 0) self.SetLayer(previousLayer);
    co_await platform::WaitSeconds{0.1f};

    if (platform::Rigidbody* b = body.Get()) {
        // Clears what is left of the slide before the mover takes over again.
        b->SetVelocity(glm::vec3(0.0f));
        b->SetIsKinematic(wasKinematic);
    }
    ResumeMovement();
    co_await platform::NextFrame{};

    OnFinishBePushed.Invoke();
    // With the default of 0 this wait is skipped, and protection ends right after
    // OnFinishBePushed. With 2, the character can move but cannot be pushed for two more seconds.
    if (m_InvincibilityTime > 0.0f) co_await platform::WaitSeconds{m_InvincibilityTime};

    m_IsInvincible = false;
    m_fallSequence = {};
}

}  // namespace com::zarvo::cartbrawl::character
