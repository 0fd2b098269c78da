#pragma once
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class BoxCollider;
class Collider;
class Rigidbody;
}  // namespace platform

namespace com::zarvo::cartbrawl::character {
class Character;
class CharacterPushBehaviour;
}  // namespace com::zarvo::cartbrawl::character

namespace com::zarvo::cartbrawl::product {

class DropArea;
class GrabbableProduct;
class ProductGrabberParameters;

/// A character's stack of products. Products touching its trigger volume are taken when
/// the limits and delays allow; the stack is released top first, into the own drop area or
/// onto the floor, and a pusher takes a pushed character's whole stack over.
class ProductGrabber : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Seconds after a whole release during which touching products takes none.
    static constexpr float c_DelayToGrabAfterDrop = 2.0f;

    float LastDropTime() const { return m_lastDropTime; }

    /// Raised after each product was taken onto the stack.
    platform::Event<> OnProductGrabbed;
    /// Raised after each product was released.
    platform::Event<> OnProductDropped;
    /// Raised after a whole release.
    platform::Event<> OnAllProductsDropped;

    // Authored.
    ProductGrabberParameters* m_Parameters = nullptr;
    platform::Ref<platform::SceneObject> m_ItensHolder;
    platform::Ref<character::CharacterPushBehaviour> m_PushBehaviour;

    /// Seconds between two checks of products that stay in the volume.
    static constexpr float c_GrabCheckInterval = 0.3f;

    // Properties.
    ProductGrabberParameters* Parameters() const { return m_Parameters; }
    platform::Transform* ItensHolder() const;
    platform::Transform* StackPointBase() const { return ItensHolder(); }
    /// The carried products, bottom first (the last one is the top of the stack).
    std::vector<GrabbableProduct*> CarryingProducts() const;
    character::Character* Character() const { return m_character.Get(); }
    platform::BoxCollider* Collider() const { return m_collider.Get(); }
    bool IsPaused() const { return m_isPaused; }
    /// The kinematic body on the item holder the stack's joints hang from (none without a holder).
    platform::Rigidbody* StackAnchor() const { return m_stackAnchor.Get(); }
    float LastGrabCheckTime() const { return m_lastGrabCheckTime; }

    int ProductsCarryingCount() const { return static_cast<int>(m_carrying.size()); }
    bool IsCarryingAnyProduct() const { return ProductsCarryingCount() > 0; }
    /// 999 without a count limit.
    int RemainingProductsToCarry() const;
    float WeightCarrying() const;
    /// Positive infinity without a weight limit.
    float RemainingWeightToCarry() const;
    /// The stack point of the top product, or the item holder when the stack is empty.
    platform::Transform* StackPoint() const;
    bool IsCarryingAnySpecialProducts() const;
    bool IsCarryingAnyProductFromOtherPlayer() const;
    /// Whether some product in the arena could still be added to this stack.
    bool CanCarryMoreProducts() const;

    // Operations.
    void TryGrabProduct(GrabbableProduct* product, bool force);
    void CarryProduct(GrabbableProduct* product, bool force);
    bool CanCarryProduct(const GrabbableProduct* product) const;
    bool IsCarryingProduct(const GrabbableProduct* product) const;
    /// Takes the top off the stack and releases `product` into `dropArea` (or the floor).
    void DropProduct(GrabbableProduct* product, DropArea* dropArea);
    /// Spills the whole stack onto the floor.
    void DropAllProduct();
    /// Releases the whole stack, top first, into `dropArea` (or the floor when none).
    void DropAllProduct(DropArea* dropArea);
    /// Releases the whole stack and returns it, top first, for a pusher to take over.
    std::vector<GrabbableProduct*> StealProducts();
    /// Forced takes of every product, in list order.
    void AddProducts(const std::vector<GrabbableProduct*>& products);
    void Pause();
    void Resume();

    // Hooks.
    void Start() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;

private:
    bool IsFalling() const;
    void AnchorStack();

    platform::Ref<platform::Rigidbody> m_stackAnchor;
    float m_lastDropTime = -2.0f;
    std::vector<platform::Ref<GrabbableProduct>> m_carrying;  // bottom first
    platform::Ref<character::Character> m_character;
    platform::Ref<platform::BoxCollider> m_collider;
    bool m_isPaused = false;
    float m_lastGrabCheckTime = -0.3f;
};

}  // namespace com::zarvo::cartbrawl::product
