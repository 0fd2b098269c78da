#pragma once
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class Collider;
class SceneObject;
class Transform;
}  // namespace platform
namespace com::zarvo::cartbrawl::product {
class DropArea;
class ProductGrabber;
}  // namespace com::zarvo::cartbrawl::product

namespace com::zarvo::cartbrawl::character {

class CharacterTeam;
class CharacterPushBehaviour;

/// The hub of every runner in the arena: binds it to its team and drop area, keeps the
/// registry the match controller walks, delivers the stack in the own drop area, spills it
/// when pushed and shows the crown while the team leads. The roles derive from it.
class Character : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Enabled characters, in the order they were enabled.
    static inline std::vector<Character*> All;
    static constexpr float c_GrabCheckInterval = 0.5f;

    character::CharacterTeam* CharacterTeam() const { return m_CharacterTeam; }
    product::DropArea* DropArea() const { return m_DropArea.Get(); }
    product::ProductGrabber* ProductGrabber() const { return m_ProductGrabber.Get(); }
    /// The first collider of the character's object, found before the first frame.
    platform::Collider* Collider() const { return m_Collider.Get(); }
    float LastGrabCheckTime() const { return m_LastGrabCheckTime; }
    /// When the stay in the own drop area was last checked for a delivery. It has a clock
    /// of its own: another trigger the body stays in must not keep resetting it.
    float LastDeliveryCheckTime() const { return m_lastDeliveryCheckTime; }
    bool IsCarryingAnyProduct() const;
    /// Paused (or the match is over): the body stands still and takes or delivers nothing.
    bool IsHeld() const { return m_isHeld; }

    /// The transform whose forward direction is the character's facing.
    virtual platform::Transform* RotationModel() const = 0;
    /// Enables the animation component (an intro may have switched it off).
    virtual void StartGame();
    virtual void EndGame() = 0;
    virtual void PauseGame() = 0;
    virtual void ResumeGame() = 0;

    /// Spills the stack onto the floor; the pusher is not used.
    void Pushed(CharacterPushBehaviour* otherCharacter);
    void DropAllProducts();
    /// Shows the crown while the own team's score is first.
    void UpdateCrownState();
    /// Stops the body where it stands and keeps it there: no walking, no sliding, no
    /// taking or delivering products, until `Release`. Roles call it when paused or ended.
    void Hold();
    void Release();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

    // Authored values.
    character::CharacterTeam* m_CharacterTeam = nullptr;
    platform::Ref<product::DropArea> m_DropArea;
    platform::Ref<product::ProductGrabber> m_ProductGrabber;
    platform::Ref<CharacterPushBehaviour> m_PushBehaviour;
    platform::Ref<platform::SceneObject> m_Crown;

private:
    bool IsOwnDropArea(const platform::Collider& other) const;

    platform::Ref<platform::Collider> m_Collider;
    float m_LastGrabCheckTime = -0.5f;
    float m_lastDeliveryCheckTime = -0.5f;
    bool m_isHeld = false;
    bool m_holdAddedConstraints = false;
};

}  // namespace com::zarvo::cartbrawl::character
