#include "cartbrawl/character/Character.h"

#include <algorithm>

#include "cartbrawl/character/CharacterAnimationBehaviour.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/character/CharacterTeam.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/TeamScore.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace com::zarvo::cartbrawl::character {

void Character::Register(platform::TypeRegistry& registry) {
    registry.Component<Character>("Character")
        .Property("LastGrabCheckTime", &Character::LastGrabCheckTime)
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
    const TeamScore* score = area ? area->TeamScore() : nullptr;
    crown->SetActive(score && score->IsFirst());
}

void Character::Awake() { m_LastGrabCheckTime = -0.5f; }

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
    std::erase(All, this);
    TeamScore::OnAnyScoreUpdated.Remove(this, &Character::UpdateCrownState);
}

bool Character::IsOwnDropArea(const platform::Collider& other) const {
    const product::DropArea* area = DropArea();
    return area && &other.Object() == &area->Object();
}

void Character::OnTriggerEnter(platform::Collider& other) {
    if (IsCarryingAnyProduct() && IsOwnDropArea(other)) ProductGrabber()->DropAllProduct(DropArea());
}

void Character::OnTriggerStay(platform::Collider& other) {
    const float now = platform::Time::time();
    if (now - m_LastGrabCheckTime <= c_GrabCheckInterval) return;
    m_LastGrabCheckTime = now;
    if (IsCarryingAnyProduct() && IsOwnDropArea(other)) ProductGrabber()->DropAllProduct(DropArea());
}

}  // namespace com::zarvo::cartbrawl::character
