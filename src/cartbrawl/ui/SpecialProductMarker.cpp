/*
 * Follows spawned products one at a time, in spawn order, with a ScreenMarker. Spawner events
 * append to a queue whose front is the tracked product; that product's grab and drop events lead
 * to Resolve at the end of the frame. Once the product is in a drop area or carried by the player,
 * Remove drops it and TrackProduct moves on to the next. LateUpdate points the marker at whatever
 * is tracked at that moment.
 */
#include "cartbrawl/ui/SpecialProductMarker.h"

#include "cartbrawl/character/Character.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/World.h"

namespace com::zarvo::cartbrawl::ui {

void SpecialProductMarker::Register(platform::TypeRegistry& registry) {
    registry.Component<SpecialProductMarker>("SpecialProductMarker")
        .Field("m_SpecialProductSpawner", &SpecialProductMarker::m_SpecialProductSpawner)
        .Field("m_Marker", &SpecialProductMarker::m_Marker)
        .Field("m_MarketPivot", &SpecialProductMarker::m_MarketPivot)
        .Field("m_Player", &SpecialProductMarker::m_Player)
        .Property("ProductTracking", &SpecialProductMarker::ProductTracking);
}

// Leaves out queue entries whose product is gone, so the result can be shorter than the queue
// itself.
std::vector<product::GrabbableProduct*> SpecialProductMarker::ProductsToTrack() const {
    std::vector<product::GrabbableProduct*> out;
    for (const auto& p : m_productsToTrack)
        if (p) out.push_back(p.Get());
    return out;
}

character::Character* SpecialProductMarker::Player() const { return ScreenMarker::PlayerOr(m_Player.Get()); }

void SpecialProductMarker::Start() {
    m_marker.Bind(m_Marker.Get(), m_MarketPivot.Get());
    m_productsToTrack.clear();
    // An authored spawner is the only one heard, and all its products are followed, special or
    // not, because m_onlySpecial is not set on this path.
    if (product::ProductSpawner* spawner = m_SpecialProductSpawner.Get()) {
        m_spawners.push_back(spawner);
    } else {
        // The shared match interface has no authored spawner: every spawner of the level
        // is heard, and only the special products they bring are followed.
        m_onlySpecial = true;
        for (product::ProductSpawner* s : Object().GetWorld().FindAll<product::ProductSpawner>()) m_spawners.push_back(s);
    }
    for (const auto& s : m_spawners) s->OnProductSpawned.Add(this, &SpecialProductMarker::ProductSpawned);
}

void SpecialProductMarker::OnDestroy() {
    // Spawners may be destroyed before this marker, so each Ref is checked before the handler is
    // taken off.
    for (const auto& s : m_spawners)
        if (product::ProductSpawner* spawner = s.Get()) spawner->OnProductSpawned.Remove(this, &SpecialProductMarker::ProductSpawned);
    if (product::GrabbableProduct* tracked = m_productTracking.Get()) Watch(tracked, false);
}

void SpecialProductMarker::ProductSpawned(product::GrabbableProduct* product) {
    if (!product) return;
    // A product without data cannot be shown to be special and is ignored in this mode.
    if (m_onlySpecial && !(product->Data() && product->Data()->IsSpecial())) return;
    m_productsToTrack.push_back(product);
    // Also runs while another product is tracked: the front stays the same, so the newcomer waits
    // its turn and the current product is simply watched again.
    TrackProduct();
}

void SpecialProductMarker::Watch(product::GrabbableProduct* product, bool watch) {
    // Remove first, so a product is never watched twice.
    product->OnGrabbed.Remove(this, &SpecialProductMarker::ResolveRequest);
    product->OnFinishDrop.Remove(this, &SpecialProductMarker::ResolveRequest);
    if (!watch) return;
    product->OnGrabbed.Add(this, &SpecialProductMarker::ResolveRequest);
    product->OnFinishDrop.Add(this, &SpecialProductMarker::ResolveRequest);
}

void SpecialProductMarker::TrackProduct() {
    // A product destroyed while it waited can never be resolved: it is skipped.
    while (!m_productsToTrack.empty() && !m_productsToTrack.front()) m_productsToTrack.pop_front();
    if (!m_productsToTrack.empty()) {
        m_productTracking = m_productsToTrack.front();
        Watch(m_productTracking.Get(), true);
    }
    m_marker.SetShown(!m_productsToTrack.empty());
}

// The product passed in is ignored, since Resolve looks at the one tracked when the frame ends.
void SpecialProductMarker::ResolveRequest(product::GrabbableProduct*) { StartSequence(Resolve()); }

platform::Sequence SpecialProductMarker::Resolve() {
    // After every grab and drop handler of this frame has run.
    co_await platform::EndOfFrame{};
    product::GrabbableProduct* product = m_productTracking.Get();
    // Two events in one frame start two sequences, and the first may already have removed the
    // product. The second then finds either nothing or the next product, which has to pass the
    // same test below before it is removed.
    if (!product) co_return;
    const character::Character* player = Player();
    const product::ProductGrabber* grabber = player ? player->ProductGrabber() : nullptr;
    // A grab by another character meets neither condition, so the product stays tracked and the
    // marker goes on following it.
    if (product->IsInDropArea() || (grabber && grabber->IsCarryingProduct(product))) Remove();
}

void SpecialProductMarker::Remove() {
    // Stops watching before the product leaves the queue, so its later grabs and drops cannot
    // start a Resolve for its successor.
    if (product::GrabbableProduct* tracked = m_productTracking.Get()) Watch(tracked, false);
    if (!m_productsToTrack.empty()) m_productsToTrack.pop_front();
    // Cleared first because TrackProduct assigns it only when a product is waiting; with an empty
    // queue it must stay null, or LateUpdate would keep pointing at the old product.
    m_productTracking = nullptr;
    TrackProduct();
}

void SpecialProductMarker::LateUpdate() {
    const product::GrabbableProduct* product = m_productTracking.Get();
    const character::Character* player = Player();
    // PointAt replaces the visibility set by TrackProduct, hiding the marker while the tracked
    // product is on screen.
    if (product && player) m_marker.PointAt(product->GetTransform().Position(), player->GetTransform().Position());
    m_marker.Refresh();
}

}  // namespace com::zarvo::cartbrawl::ui
