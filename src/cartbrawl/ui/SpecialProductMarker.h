#pragma once
#include <deque>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"
#include "cartbrawl/ui/ScreenMarker.h"

namespace platform {
class RectTransform;
class TypeRegistry;
}  // namespace platform
namespace com::zarvo::cartbrawl::character {
class Character;
}
namespace com::zarvo::cartbrawl::product {
class GrabbableProduct;
class ProductSpawner;
}  // namespace com::zarvo::cartbrawl::product

namespace com::zarvo::cartbrawl::ui {

/// Points from the screen edge at each special product the special spawner brings, oldest
/// first, until the player holds it or it has been delivered; hidden while it is on screen.
/// Without an authored spawner it listens to every spawner of the scene and takes the special
/// products among what they bring; without an authored player it takes the player's character.
/// Hidden once the match has stopped at its end.
class SpecialProductMarker : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    platform::RectTransform* Marker() const { return m_marker.Rect(); }
    product::GrabbableProduct* ProductTracking() const { return m_productTracking.Get(); }
    /// Spawned products not yet resolved, oldest first.
    std::vector<product::GrabbableProduct*> ProductsToTrack() const;

    void Start() override;
    // After the frame's updates and timed sequences, once the camera has moved and the
    // match clock has had its say.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ProductSpawned(product::GrabbableProduct* product);
    void TrackProduct();
    void ResolveRequest(product::GrabbableProduct* product);
    platform::Sequence Resolve();
    void Remove();
    void Watch(product::GrabbableProduct* product, bool watch);
    character::Character* Player() const;

    platform::Ref<product::ProductSpawner> m_SpecialProductSpawner;
    platform::Ref<platform::SceneObject> m_Marker;
    platform::Ref<platform::SceneObject> m_MarketPivot;
    platform::Ref<character::Character> m_Player;

    ScreenMarker m_marker;
    std::deque<platform::Ref<product::GrabbableProduct>> m_productsToTrack;
    platform::Ref<product::GrabbableProduct> m_productTracking;
    std::vector<platform::Ref<product::ProductSpawner>> m_spawners;
    bool m_onlySpecial = false;
};

}  // namespace com::zarvo::cartbrawl::ui
