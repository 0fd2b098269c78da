/*
 * Links a runner's body, product grabber, drop area and crown. Trigger events deliver the carried
 * stack in the own drop area, a push spills it, and each score update decides whether the crown
 * shows. Hold and Release work as a pair around a pause: the first stops body, movement and
 * grabber and remembers whether it froze the body, the second undoes just that. While held, the
 * trigger handlers deliver nothing.
 */
#include "cartbrawl/character/Character.h"

#include <algorithm>

#include "cartbrawl/character/CharacterAnimationBehaviour.h"
#include "cartbrawl/character/CharacterIntro.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/core/Time.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::character {

void Character::Register(platform::TypeRegistry& registry) {
    registry.Component<Character>("Character")
        .Property("LastGrabCheckTime", &Character::LastGrabCheckTime)
        .Property("LastDeliveryCheckTime", &Character::LastDeliveryCheckTime)
        .Property("IsHeld", &Character::IsHeld)
        .Field("m_CharacterTeam", &Character::m_CharacterTeam)
        .Field("m_DropArea", &Character::m_DropArea)
        .Field("m_ProductGrabber", &Character::m_ProductGrabber)
        .Field("m_PushBehaviour", &Character::m_PushBehaviour)
        .Field("m_Crown", &Character::m_Crown)
        .Method("StartGame", &Character::StartGame)
        .Method("EndGame", &Character::EndGame)
        .Method("PauseGame", &Character::PauseGame)
        .Method("ResumeGame", &Character::ResumeGame)
        .Method("Pushed", &Character::Pushed)
        .Method("DropAllProducts", &Character::DropAllProducts)
        .Method("UpdateCrownState", &Character::UpdateCrownState);
}

bool Character::IsCarryingAnyProduct() const {
    const product::ProductGrabber* grabber = ProductGrabber();
    return grabber && grabber->ProductsCarryingCount() > 0;
}

void Character::StartGame() {
    // The match may start before an intro walk has ended (a countdown cut short): the
    // character is then put at its place at once, so that it starts the match from there.
    if (auto* intro = GetComponent<CharacterIntro>()) intro->FinishWalk();
    if (auto* animation = GetComponent<CharacterAnimationBehaviour>()) animation->SetEnabled(true);
}

void Character::Pushed(CharacterPushBehaviour* /*otherCharacter*/) { DropAllProducts(); }

void Character::DropAllProducts() {
    if (product::ProductGrabber* grabber = ProductGrabber()) grabber->DropAllProduct();
}

void Character::UpdateCrownState() {
    platform::SceneObject* crown = m_Crown.Get();
    if (!crown) return;
    const product::DropArea* area = DropArea();
    // The score is reached through the drop area; when either is missing the crown is hidden.
    const TeamScore* score = area ? area->TeamScore() : nullptr;
    crown->SetActive(score && score->IsFirst());
}

void Character::Hold() {
    m_isHeld = true;
    if (product::ProductGrabber* grabber = ProductGrabber()) grabber->Pause();
    if (auto* movement = GetComponent<characterio::CharacterIOMovement>()) {
        movement->LockMovement(false);
        movement->ForceStop();
    }
    if (auto* body = GetComponent<platform::Rigidbody>()) {
        // A fall goes on but a rise is cut: a vertical speed of -3 stays -3, while 2 becomes 0.
        body->SetVelocity({0.0f, std::min(0.0f, body->Velocity().y), 0.0f});
        body->SetAngularVelocity(glm::vec3(0.0f));
        // On the slippery floor nothing else would stop a nudged body; it may still settle.
        using platform::RigidbodyConstraints;
        const RigidbodyConstraints planar = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
        // A body that already has a planar freeze is left as it is and the flag is not set, so
        // Release will not strip a freeze that Hold did not add. A second Hold in a row also ends
        // up here and keeps the flag from the first.
        if (!platform::HasAny(body->Constraints(), planar)) {
            body->SetConstraints(body->Constraints() | planar);
            m_holdAddedConstraints = true;
        }
    }
}

void Character::Release() {
    // Without a Hold before it this does nothing, so a stray call cannot resume the grabber or
    // unlock the movement.
    if (!m_isHeld) return;
    m_isHeld = false;
    if (product::ProductGrabber* grabber = ProductGrabber()) grabber->Resume();
    if (auto* movement = GetComponent<characterio::CharacterIOMovement>()) movement->UnlockMovement();
    if (auto* body = GetComponent<platform::Rigidbody>(); body && m_holdAddedConstraints) {
        using platform::RigidbodyConstraints;
        const int planar = static_cast<int>(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ);
        // Clears the two position bits only; other constraints, such as frozen rotation, survive
        // the pause.
        body->SetConstraints(static_cast<RigidbodyConstraints>(static_cast<int>(body->Constraints()) & ~planar));
    }
    m_holdAddedConstraints = false;
}

void Character::Awake() {
    // The checks need more than 0.5 seconds to have passed, so starting at -0.5 lets the first one
    // through as soon as the time is above 0.
    m_LastGrabCheckTime = -0.5f;
    m_lastDeliveryCheckTime = -0.5f;
}

// On the first enable Start has not run yet and will add the score listener itself; the HasStarted
// test keeps it from being added in both places. OnDisable removes it each time.
void Character::OnEnable() {
    All.push_back(this);
    // A character that comes back after being switched off hears the scores again.
    if (HasStarted()) TeamScore::OnAnyScoreUpdated.Add(this, &Character::UpdateCrownState);
}

void Character::Start() {
    m_Collider = GetComponent<platform::Collider>();
    if (platform::SceneObject* crown = m_Crown.Get()) crown->SetActive(false);
    if (CharacterPushBehaviour* push = m_PushBehaviour.Get()) push->OnPushed.Add(this, &Character::Pushed);
    TeamScore::OnAnyScoreUpdated.Add(this, &Character::UpdateCrownState);
}

void Character::OnDisable() {
    // The list shrinks at once, so a loop that walks All by iterator must not disable a character
    // on the way.
    std::erase(All, this);
    TeamScore::OnAnyScoreUpdated.Remove(this, &Character::UpdateCrownState);
}

bool Character::IsOwnDropArea(const platform::Collider& other) const {
    const product::DropArea* area = DropArea();
    // Objects are compared, not colliders, so any collider on the drop area's object counts as the
    // area.
    return area && &other.Object() == &area->Object();
}

void Character::OnTriggerEnter(platform::Collider& other) {
    if (m_isHeld) return;
    // The grabber and the area need no null check: the first test is true only with a grabber, the
    // second only with an area. Entering delivers at once, whatever the delivery clock says.
    if (IsCarryingAnyProduct() && IsOwnDropArea(other)) ProductGrabber()->DropAllProduct(DropArea());
}

void Character::OnTriggerStay(platform::Collider& other) {
    const float now = platform::Time::time();
    // Only the own drop area's stay runs the delivery clock; any other trigger the body
    // happens to stand in at the same time has no say in it.
    if (IsOwnDropArea(other)) {
        // After a check at 10.0, stays up to and including 10.5 return here and the next one
        // checks again. This repeated check delivers products picked up while already inside the
        // area, or still carried when a hold ends there.
        if (now - m_lastDeliveryCheckTime <= c_GrabCheckInterval) return;
        // The clock moves on even when the character is held or carries nothing, so a delivery may
        // come up to about half a second late.
        m_lastDeliveryCheckTime = now;
        if (!m_isHeld && IsCarryingAnyProduct()) ProductGrabber()->DropAllProduct(DropArea());
        return;
    }
    if (now - m_LastGrabCheckTime <= c_GrabCheckInterval) return;
    m_LastGrabCheckTime = now;
}

}  // namespace com::zarvo::cartbrawl::character
