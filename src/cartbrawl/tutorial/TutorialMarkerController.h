#pragma once
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"
#include "cartbrawl/ui/ScreenMarker.h"

namespace platform {
class RectTransform;
class TextLabel;
class Transform;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class Character;
}
namespace com::zarvo::cartbrawl::product {
class GrabbableProduct;
}

namespace com::zarvo::cartbrawl::tutorial {

/// The tutorial's instruction word ("GRAB", "DROP", "STEAL") and the arrow that points from
/// the player's character at what to do next: the free products, then the own drop area,
/// the rival's stack, and the drop area again.
class TutorialMarkerController : public platform::Behaviour {
public:
    static constexpr const char* c_Grab = "GRAB";
    static constexpr const char* c_Drop = "DROP";
    static constexpr const char* c_Steal = "STEAL";
    /// Screen pixels the marker floats above a target that is on screen.
    static constexpr float c_OnScreenLift = 150.0f;

    static void Register(platform::TypeRegistry& registry);

    /// What the marker points at, or null.
    platform::SceneObject* Target() const { return m_target.Get(); }
    platform::RectTransform* Marker() const { return m_marker.Rect(); }
    const std::string& Instruction() const;

    void Start() override;
    // After the frame's updates and timed sequences, once the camera has moved and the
    // match clock has had its say.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ShowStep();
    platform::Sequence Flow();
    /// The nearest product nobody holds and that is not in the player's drop area, or null.
    product::GrabbableProduct* NearestProduct() const;
    void SetTarget(product::GrabbableProduct* product);
    void SetTarget(platform::SceneObject* object);
    void SetInstruction(const char* word);
    bool PlayerCarries() const;
    platform::SceneObject* PlayerDropArea() const;

    platform::Ref<platform::SceneObject> m_Marker;
    platform::Ref<platform::SceneObject> m_MarketPivot;
    platform::Ref<character::Character> m_Player;
    platform::Ref<platform::TextLabel> m_Instruction;
    platform::Ref<platform::SceneObject> m_Opponent;
    platform::Ref<product::GrabbableProduct> m_FirstTarget;

    platform::Ref<platform::SceneObject> m_target;
    platform::Ref<product::GrabbableProduct> m_targetProduct;
    ui::ScreenMarker m_marker;
    bool m_listening = false;
};

}  // namespace com::zarvo::cartbrawl::tutorial
