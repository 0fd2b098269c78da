#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}
namespace com::zarvo::cartbrawl::product {
class GrabbableProduct;
}

namespace com::zarvo::cartbrawl::tutorial {

/// Runs the tutorial's lessons: once every first product has been delivered it brings in the
/// second lesson (`m_DropArea`), and once every product of that one has been delivered it
/// ends the match.
class TutorialController : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    bool FirstLessonDone() const { return m_firstLessonDone; }
    bool SecondLessonDone() const { return m_secondLessonDone; }

    void Start() override;
    void OnDestroy() override;

private:
    void StartTutorial();
    void FirstLessonCheck(product::GrabbableProduct* product);
    void SecondLessonCheck(product::GrabbableProduct* product);
    /// The lesson checks run at the end of the frame of a finished drop: the drop area counts
    /// a product after its finish is announced, and the match must not end before the last
    /// delivery is in the score.
    platform::Sequence FirstLessonAtEndOfFrame();
    platform::Sequence SecondLessonAtEndOfFrame();
    /// Every product lies counted in a drop area (any drop area).
    static bool AllInDropArea(const std::vector<platform::Ref<product::GrabbableProduct>>& products);
    void Unsubscribe(const std::vector<platform::Ref<product::GrabbableProduct>>& products,
                     void (TutorialController::*check)(product::GrabbableProduct*));

    std::vector<platform::Ref<product::GrabbableProduct>> m_FirstProducts;
    std::vector<platform::Ref<product::GrabbableProduct>> m_DropAreaProducts;
    platform::Ref<platform::SceneObject> m_DropArea;
    bool m_listening = false;
    bool m_firstLessonDone = false;
    bool m_secondLessonDone = false;
};

}  // namespace com::zarvo::cartbrawl::tutorial
