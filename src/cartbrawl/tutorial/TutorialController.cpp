/*
 * Runs two lessons in a row, each done once all its products are counted in a drop area. The
 * game's start event subscribes the first lesson to its products, and finishing that lesson
 * reveals the drop area group and subscribes the second. Each finished drop starts a short
 * sequence that does the real check at the end of the frame. Finishing the second lesson ends the
 * game.
 */
#include "cartbrawl/tutorial/TutorialController.h"

#include <algorithm>

#include "cartbrawl/core/GameController.h"
#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "platform/core/Log.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::tutorial {

void TutorialController::Register(platform::TypeRegistry& registry) {
    registry.Component<TutorialController>("TutorialController")
        .Field("m_FirstProducts", &TutorialController::m_FirstProducts)
        .Field("m_DropAreaProducts", &TutorialController::m_DropAreaProducts)
        .Field("m_DropArea", &TutorialController::m_DropArea)
        .Property("FirstLessonDone", &TutorialController::FirstLessonDone)
        .Property("SecondLessonDone", &TutorialController::SecondLessonDone);
}

void TutorialController::Start() {
    core::GameController* controller = core::GameController::Instance();
    if (!controller) {
        platform::Log::Error("[TutorialController] no game controller in the scene");
        return;
    }
    controller->OnGameStart.AddListener(this, &TutorialController::StartTutorial);
    // Remembers that the subscription was made, so OnDestroy does not try to undo one that never
    // happened.
    m_listening = true;
}

void TutorialController::OnDestroy() {
    if (m_listening)
        if (core::GameController* controller = core::GameController::Instance())
            controller->OnGameStart.RemoveListener(this, &TutorialController::StartTutorial);
    // Both lists are released whatever the progress, because the products may outlive this
    // controller and would otherwise call into a destroyed object.
    Unsubscribe(m_FirstProducts, &TutorialController::FirstLessonCheck);
    Unsubscribe(m_DropAreaProducts, &TutorialController::SecondLessonCheck);
}

void TutorialController::StartTutorial() {
    // Extra time starts the match again: the lessons are subscribed once.
    if (m_firstLessonDone) return;
    // A second game start can come before the lesson is done. Removing the old subscriptions first
    // keeps each product from calling the check twice.
    Unsubscribe(m_FirstProducts, &TutorialController::FirstLessonCheck);
    for (const auto& p : m_FirstProducts)
        if (product::GrabbableProduct* product = p.Get()) product->OnFinishDrop.Add(this, &TutorialController::FirstLessonCheck);
}

// True for an empty list too, but the checks run only from a product's finished drop, so an empty
// list does not complete a lesson by itself.
bool TutorialController::AllInDropArea(const std::vector<platform::Ref<product::GrabbableProduct>>& products) {
    return std::all_of(products.begin(), products.end(), [](const platform::Ref<product::GrabbableProduct>& p) {
        // A product that no longer exists can never be delivered; it does not hold the lesson up.
        if (!p) return true;
        // Having a drop area is not enough: the product also has to be in that area's list of
        // dropped products.
        const product::DropArea* area = p->DropArea();
        if (!area) return false;
        const std::vector<product::GrabbableProduct*> counted = area->DroppedProducts();
        return std::find(counted.begin(), counted.end(), p.Get()) != counted.end();
    });
}

void TutorialController::Unsubscribe(const std::vector<platform::Ref<product::GrabbableProduct>>& products,
                                     void (TutorialController::*check)(product::GrabbableProduct*)) {
    for (const auto& p : products)
        if (product::GrabbableProduct* product = p.Get()) product->OnFinishDrop.Remove(this, check);
}

// The product passed in is ignored, since the check always looks at the whole list.
void TutorialController::FirstLessonCheck(product::GrabbableProduct*) {
    if (!m_firstLessonDone) StartSequence(FirstLessonAtEndOfFrame());
}

void TutorialController::SecondLessonCheck(product::GrabbableProduct*) {
    if (!m_secondLessonDone) StartSequence(SecondLessonAtEndOfFrame());
}

platform::Sequence TutorialController::FirstLessonAtEndOfFrame() {
    co_await platform::EndOfFrame{};
    // Tested again after the wait: if two products finish in one frame, two sequences run, and the
    // second has to find the lesson done and leave.
    if (m_firstLessonDone || !AllInDropArea(m_FirstProducts)) co_return;
    Unsubscribe(m_FirstProducts, &TutorialController::FirstLessonCheck);
    // Set with no further wait after the test, so no other sequence can slip in between and
    // complete the lesson again.
    m_firstLessonDone = true;
    if (platform::SceneObject* group = m_DropArea.Get()) group->SetActive(true);
    // Subscribed only now, so drops of these products during the first lesson do not trigger the
    // second check.
    for (const auto& p : m_DropAreaProducts)
        if (product::GrabbableProduct* product = p.Get())
            product->OnFinishDrop.Add(this, &TutorialController::SecondLessonCheck);
}

// Follows the same pattern as the first lesson: wait, test again, unsubscribe, then mark as done.
// The flag is set before EndGame, so whatever that call triggers already sees the lesson as
// finished.
platform::Sequence TutorialController::SecondLessonAtEndOfFrame() {
    co_await platform::EndOfFrame{};
    if (m_secondLessonDone || !AllInDropArea(m_DropAreaProducts)) co_return;
    Unsubscribe(m_DropAreaProducts, &TutorialController::SecondLessonCheck);
    m_secondLessonDone = true;
    if (core::GameController* controller = core::GameController::Instance()) controller->EndGame();
}

}  // namespace com::zarvo::cartbrawl::tutorial
