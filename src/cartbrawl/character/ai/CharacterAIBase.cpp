/*
 * Drives a rival's round of fetching products and carrying them home. `SearchProductToGrab` asks
 * the personality's `GetProduct` for a target, sends the navigation agent there and starts a
 * validation sequence, which later decides between another search and going home. Events feed the
 * same round: a grab leads to one more product or home, being pushed clears the target, and
 * getting up searches again. `m_productToGrab` holds the current target and `m_validation` the
 * sequence started for it. `SetUp` has to run before `StartGame`, because it finds the agent that
 * `StartGame` switches on.
 */
#include "cartbrawl/character/ai/CharacterAIBase.h"

#include <algorithm>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/characterio/CharacterIOMovement.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/data/TypeRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace com::zarvo::cartbrawl::character::ai {

void CharacterAIBase::Register(platform::TypeRegistry& registry) {
    registry.Component<CharacterAIBase>("CharacterAIBase")
        .Property("ProductToGrab", &CharacterAIBase::ProductToGrab)
        .Field("m_ChanceToGetAnotherBox", &CharacterAIBase::m_ChanceToGetAnotherBox)
        .Field("m_ProductGrabber", &CharacterAIBase::m_ProductGrabber)
        .Field("m_PushBehaviour", &CharacterAIBase::m_PushBehaviour)
        .Method("StartGame", &CharacterAIBase::StartGame)
        .Method("EndGame", &CharacterAIBase::EndGame)
        .Method("PauseGame", &CharacterAIBase::PauseGame)
        .Method("ResumeGame", &CharacterAIBase::ResumeGame)
        .Method("SearchProductToGrab", &CharacterAIBase::SearchProductToGrab)
        .Method("StopSearchProductToGrab", &CharacterAIBase::StopSearchProductToGrab)
        .Method("BackToDropZone", &CharacterAIBase::BackToDropZone)
        .Method("ProductGrabbed", &CharacterAIBase::ProductGrabbed)
        .Method("ProductDropped", &CharacterAIBase::ProductDropped)
        .Method("StopBehaviour", &CharacterAIBase::StopBehaviour)
        .Method("ResumeBehaviourAfterBePushed", &CharacterAIBase::ResumeBehaviourAfterBePushed);
}

bool CharacterAIBase::IsValidating() const {
    return IsSequenceRunning(m_validation);
}

void CharacterAIBase::Start() { SetUp(); }

void CharacterAIBase::SetUp() {
    // A second call must not subscribe the listeners again, or each event would be answered twice.
    if (m_setUp) return;
    m_setUp = true;
    m_character = GetComponent<character::Character>();
    m_agent = GetComponent<platform::NavMeshAgent>();
    if (character::Character* character = m_character.Get()) m_dropArea = character->DropArea();

    platform::NavMeshAgent* agent = m_agent.Get();
    // Set-up goes on without an agent; the later moves then do nothing, since each use of the
    // agent checks for null.
    if (!agent) platform::Log::Error("CharacterAIBase \"" + Object().Name() + "\" has no NavMeshAgent");
    if (const auto* movement = GetComponent<characterio::CharacterIOMovement>(); movement && agent) {
        // Copied once, so a later change to the mover's speeds does not reach the agent from here.
        agent->SetSpeed(movement->MaxSpeed());
        // The mover turns in radians per second, the agent in degrees per second.
        agent->SetAngularSpeed(glm::degrees(movement->RotationSpeed()));
    }

    if (character::CharacterPushBehaviour* push = m_PushBehaviour.Get()) {
        push->OnPushed.Add(this, &CharacterAIBase::StopBehaviour);
        push->OnFinishBePushed.Add(this, &CharacterAIBase::ResumeBehaviourAfterBePushed);
        push->OnFinishPushing.Add(this, &CharacterAIBase::BackToDropZone);
    }
    if (product::ProductGrabber* grabber = m_ProductGrabber.Get()) {
        // Virtual members: the personality's overrides answer.
        grabber->OnProductGrabbed.Add(this, &CharacterAIBase::ProductGrabbed);
        grabber->OnAllProductsDropped.Add(this, &CharacterAIBase::ProductDropped);
    }

    // Until the match starts every move is ignored.
    if (agent) agent->SetEnabled(false);
}

void CharacterAIBase::StartGame() {
    platform::Log::Info(Object().Name() + " StartGame()");
    if (platform::NavMeshAgent* agent = m_agent.Get()) agent->SetEnabled(true);
}

// Unlike `PauseGame`, this raises no event.
void CharacterAIBase::EndGame() {
    if (platform::NavMeshAgent* agent = m_agent.Get()) agent->SetIsStopped(true);
    SetEnabled(false);
}

void CharacterAIBase::PauseGame() {
    if (platform::NavMeshAgent* agent = m_agent.Get()) agent->SetIsStopped(true);
    SetEnabled(false);
    OnPause.Invoke();
}

void CharacterAIBase::ResumeGame() {
    if (platform::NavMeshAgent* agent = m_agent.Get()) agent->SetIsStopped(false);
    SetEnabled(true);
    OnResume.Invoke();
}

void CharacterAIBase::SearchProductToGrab() {
    product::ProductGrabber* grabber = m_ProductGrabber.Get();
    // A missing grabber is treated like a full one: the rival heads home.
    if (!grabber || !grabber->CanCarryMoreProducts()) {
        BackToDropZone();
        return;
    }
    m_productToGrab = GetProduct();
    product::GrabbableProduct* target = m_productToGrab.Get();
    if (!target) {
        // The method is found by name, so this string must match the one in `Register` and the one
        // in `StopSearchProductToGrab`.
        Invoke("SearchProductToGrab", c_SearchRetryDelay);
        return;
    }
    glm::vec3 point = target->GetTransform().Position();
    // The agent is sent to ground level whatever the product's height: (3, 1.2, 4) becomes (3, 0,
    // 4).
    point.y = 0.0f;
    MoveToPoint(point);
    // The old sequence is stopped before its handle is overwritten, or it would run on beside the
    // new one with nothing left to stop it. The validation itself ends by calling this method, so
    // the handle may belong to the caller.
    StopSequence(m_validation);
    m_validation = StartSequence(ValidateProductToGrab());
}

// Closes both routes that lead back to a search by themselves: the running validation and the
// delayed retry.
void CharacterAIBase::StopSearchProductToGrab() {
    StopSequence(m_validation);
    CancelInvoke("SearchProductToGrab");
}

void CharacterAIBase::MoveToPoint(const glm::vec3& point) {
    platform::NavMeshAgent* agent = m_agent.Get();
    // An ignored point is not remembered, so switching the agent on later does not start the walk;
    // a new request is needed.
    if (!agent || !agent->Enabled()) return;
    agent->SetDestination(point);
}

void CharacterAIBase::BackToDropZone() {
    m_productToGrab.Reset();
    // Without a drop area the target is still forgotten, but the agent's destination stays as it
    // was.
    if (product::DropArea* area = m_dropArea.Get()) MoveToPoint(area->GetTransform().Position());
}

void CharacterAIBase::ProductGrabbed() {
    product::ProductGrabber* grabber = m_ProductGrabber.Get();
    product::GrabbableProduct* target = m_productToGrab.Get();
    // Another product is considered only if there is room left and the target itself is in the
    // stack. A product picked up by chance on the way sends the rival home.
    if (grabber && grabber->CanCarryMoreProducts() && target && grabber->IsCarryingProduct(target)) {
        // Registry order on purpose: the first free product, not the nearest, tempts it.
        product::GrabbableProduct* first = nullptr;
        for (product::GrabbableProduct* p : product::GrabbableProduct::All)
            if (p->CanBeGrabbed()) {
                first = p;
                break;
            }
        // The chance is rolled only when the product is near enough; one exactly 5 away is not.
        // With a chance of 0.3, a roll of 0.2 searches on and a roll of 0.6 goes home. The search
        // then asks `GetProduct`, so the product that tempted the rival need not become the
        // target.
        if (first && DistanceTo(first->GetTransform().Position()) < c_AnotherBoxDistance &&
            platform::Random::Value() < m_ChanceToGetAnotherBox) {
            SearchProductToGrab();
            return;
        }
    }
    BackToDropZone();
}

void CharacterAIBase::ProductDropped() {}

// The agent is not touched here. With the target forgotten, a grab reported before the next search
// leads home.
void CharacterAIBase::StopBehaviour(character::CharacterPushBehaviour* /*otherCharacter*/) {
    StopSequence(m_validation);
    m_productToGrab.Reset();
}

void CharacterAIBase::ResumeBehaviourAfterBePushed() { SearchProductToGrab(); }

platform::Sequence CharacterAIBase::ValidateProductToGrab() {
    // Keeps its own reference, because `BackToDropZone` resets the member without stopping this
    // sequence.
    const platform::Ref<product::GrabbableProduct> target = m_productToGrab;
    while (true) {
        // Waiting comes first, so a new target is not looked at until half a second after the
        // rival set off.
        co_await platform::WaitSeconds{c_ValidateInterval};
        const product::GrabbableProduct* remembered = target.Get();
        const platform::NavMeshAgent* agent = m_agent.Get();
        // A target that has vanished from the scene counts as taken.
        const bool taken = !remembered || remembered->IsGrabbed();
        if (taken || (agent && (agent->PathPending() || agent->HasPath()))) break;
    }
    const product::ProductGrabber* grabber = m_ProductGrabber.Get();
    // Whatever is already in the stack is brought home before anything new is sought.
    if (grabber && grabber->IsCarryingAnyProduct())
        BackToDropZone();
    else
        SearchProductToGrab();
}

// An empty result makes `Nearest` return null, which `SearchProductToGrab` answers with a delayed
// retry.
std::vector<product::GrabbableProduct*> CharacterAIBase::Candidates() const {
    std::vector<product::GrabbableProduct*> candidates;
    const product::ProductGrabber* grabber = m_ProductGrabber.Get();
    if (!grabber) return candidates;
    for (product::GrabbableProduct* p : product::GrabbableProduct::All)
        if (p->CanBeGrabbed() && grabber->CanCarryProduct(p)) candidates.push_back(p);
    return candidates;
}

product::GrabbableProduct* CharacterAIBase::Nearest(const std::vector<product::GrabbableProduct*>& candidates) const {
    product::GrabbableProduct* best = nullptr;
    // Has no meaning until `best` is set; the first candidate is taken whatever its distance. For
    // distances 4, 2 and 2 the second candidate wins.
    float bestDistance = 0.0f;
    for (product::GrabbableProduct* p : candidates) {
        const float d = DistanceTo(p->GetTransform().Position());
        // Strictly nearer only: on a tie the one registered first stays.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// Height counts here, although the destination set by a search is flattened to the ground.
float CharacterAIBase::DistanceTo(const glm::vec3& point) const {
    return glm::distance(GetTransform().Position(), point);
}

}  // namespace com::zarvo::cartbrawl::character::ai
