/*
 * Guides the player through the tutorial with an arrow at the next goal and one instruction word.
 * Start binds the arrow and waits for the game start event; ShowStep answers it once, picks the
 * first goal and launches Flow, a sequence that polls the scene frame by frame and moves from
 * grabbing to dropping, stealing and dropping again. Flow and LateUpdate meet in m_target: the
 * sequence chooses it, and LateUpdate turns it into a screen placement. After the second drop the
 * object deactivates itself.
 */
#include "cartbrawl/tutorial/TutorialMarkerController.h"

#include <glm/glm.hpp>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace com::zarvo::cartbrawl::tutorial {

void TutorialMarkerController::Register(platform::TypeRegistry& registry) {
    registry.Component<TutorialMarkerController>("TutorialMarkerController")
        .Field("m_Marker", &TutorialMarkerController::m_Marker)
        .Field("m_MarketPivot", &TutorialMarkerController::m_MarketPivot)
        .Field("m_Player", &TutorialMarkerController::m_Player)
        .Field("m_Instruction", &TutorialMarkerController::m_Instruction)
        .Field("m_Opponent", &TutorialMarkerController::m_Opponent)
        .Field("m_FirstTarget", &TutorialMarkerController::m_FirstTarget)
        .Property("Target", &TutorialMarkerController::Target)
        .Property("Instruction", &TutorialMarkerController::Instruction);
}

const std::string& TutorialMarkerController::Instruction() const {
    // The getter returns a reference, so the empty result needs an object that outlives the call.
    static const std::string none;
    const platform::TextLabel* label = m_Instruction.Get();
    return label ? label->Text() : none;
}

void TutorialMarkerController::Start() {
    m_marker.Bind(m_Marker.Get(), m_MarketPivot.Get());
    if (core::GameController* controller = core::GameController::Instance()) {
        controller->OnGameStart.AddListener(this, &TutorialMarkerController::ShowStep);
        m_listening = true;
    } else {
        platform::Log::Error("[TutorialMarkerController] no game controller in the scene");
    }
}

void TutorialMarkerController::OnDestroy() {
    // ShowStep clears the flag when it unsubscribes, so the listener is removed here only if the
    // match never started.
    if (m_listening)
        if (core::GameController* controller = core::GameController::Instance())
            controller->OnGameStart.RemoveListener(this, &TutorialMarkerController::ShowStep);
}

void TutorialMarkerController::ShowStep() {
    if (!m_listening) return;
    // The flow runs once; a later start of the match (extra time) does not restart it.
    if (core::GameController* controller = core::GameController::Instance())
        controller->OnGameStart.RemoveListener(this, &TutorialMarkerController::ShowStep);
    m_listening = false;
    // A configured first target wins over distance. With no candidate either, m_target is null and
    // Flow goes straight on to the drop step.
    if (product::GrabbableProduct* first = m_FirstTarget.Get()) SetTarget(first);
    else SetTarget(NearestProduct());
    m_marker.SetShown(true);
    SetInstruction(c_Grab);
    StartSequence(Flow());
}

platform::Sequence TutorialMarkerController::Flow() {
    // Grab: follow the free products until none is left.
    while (m_target) {
        co_await platform::NextFrame{};
        // A target is kept while it stays free, even if another product comes nearer; it is
        // replaced once it is held, disabled or gone.
        if (const product::GrabbableProduct* product = m_targetProduct.Get(); !product || product->IsGrabbed() || !product->IsActiveAndEnabled())
            SetTarget(NearestProduct());
    }
    // Drop what was taken.
    SetTarget(PlayerDropArea());
    // With nothing in the player's hands this step ends at once, and the word then stays up until
    // the opponent object is active.
    SetInstruction(c_Drop);
    while (PlayerCarries()) co_await platform::NextFrame{};
    // The rival comes with the second lesson.
    while (!(m_Opponent && m_Opponent->ActiveInHierarchy())) co_await platform::NextFrame{};
    SetTarget(m_Opponent.Get());
    m_marker.SetShown(true);
    SetInstruction(c_Steal);
    while (!PlayerCarries()) co_await platform::NextFrame{};
    SetTarget(PlayerDropArea());
    SetInstruction(c_Drop);
    while (PlayerCarries()) co_await platform::NextFrame{};
    Object().SetActive(false);
}

void TutorialMarkerController::LateUpdate() {
    m_marker.Refresh();
    const platform::SceneObject* target = m_target.Get();
    const character::Character* player = m_Player.Get();
    if (!target || !player) return;
    std::optional<ui::ScreenMarker::Placement> place =
        m_marker.PlaceFor(target->GetTransform().Position(), player->GetTransform().Position());
    if (!place) return;
    // Off screen the placement is applied unchanged; on screen, a y of 400 becomes 550 through the
    // 150 pixel lift.
    if (place->onScreen) {
        // Above the target, pointing down at it.
        place->position.y += c_OnScreenLift;
        place->angle = 270.0f;
    }
    m_marker.Apply(*place);
}

product::GrabbableProduct* TutorialMarkerController::NearestProduct() const {
    const character::Character* player = m_Player.Get();
    if (!player) return nullptr;
    const product::DropArea* own = player->DropArea();
    const glm::vec3 from = player->GetTransform().Position();
    product::GrabbableProduct* best = nullptr;
    // Read only after best is set, so the starting 0 never competes with a real distance.
    float bestDistance = 0.0f;
    for (product::GrabbableProduct* p : product::GrabbableProduct::All) {
        // The test of own matters: for a player without a drop area, the comparison alone would
        // also skip products whose DropArea() is null. Products in another area stay candidates.
        if (p->IsGrabbed() || (own && p->DropArea() == own)) continue;
        const float d = glm::length(p->GetTransform().Position() - from);
        // Strictly nearer only: equal distances keep the registry's order.
        if (!best || d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

void TutorialMarkerController::SetTarget(product::GrabbableProduct* product) {
    // Both references change together: Flow tests the product's state, while LateUpdate needs just
    // its object.
    m_targetProduct = product;
    m_target = product ? &product->Object() : nullptr;
}

void TutorialMarkerController::SetTarget(platform::SceneObject* object) {
    // Clears the product so that none is left over beside a plain scene object. Callers pass a
    // typed pointer, since a bare nullptr would fit both overloads.
    m_targetProduct = nullptr;
    m_target = object;
}

void TutorialMarkerController::SetInstruction(const char* word) {
    if (platform::TextLabel* label = m_Instruction.Get()) label->SetText(word);
}

bool TutorialMarkerController::PlayerCarries() const {
    const character::Character* player = m_Player.Get();
    const product::ProductGrabber* grabber = player ? player->ProductGrabber() : nullptr;
    // A missing player or grabber counts as empty hands, which ends a drop wait but keeps the
    // steal wait going.
    return grabber && grabber->ProductsCarryingCount() >= 1;
}

platform::SceneObject* TutorialMarkerController::PlayerDropArea() const {
    const character::Character* player = m_Player.Get();
    product::DropArea* area = player ? player->DropArea() : nullptr;
    return area ? &area->Object() : nullptr;
}

}  // namespace com::zarvo::cartbrawl::tutorial
