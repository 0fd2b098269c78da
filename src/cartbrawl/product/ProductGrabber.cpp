/*
 * Keeps a character's carried products as a list, bottom first, and guards what enters it. Trigger
 * contacts go through TryGrabProduct, which applies the limits and the pause, to CarryProduct,
 * which applies the product's own state, the drop area and the delay after a whole release. Forced
 * takes skip all of these. Releases take entries off the back of the list, and a whole release
 * also restarts the delay.
 */
#include "cartbrawl/product/ProductGrabber.h"

#include <algorithm>
#include <limits>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/character/CharacterPushBehaviour.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::product {

namespace {
constexpr int c_NoCountLimit = 999;

// A missing product or one without data counts as weight 0.
float WeightOf(const GrabbableProduct* product) {
    return product && product->Data() ? product->Data()->Weight() : 0.0f;
}
}  // namespace

void ProductGrabber::Register(platform::TypeRegistry& registry) {
    // DropAllProduct is overloaded, so the cast is needed to pick the version without arguments.
    registry.Component<ProductGrabber>("ProductGrabber")
        .Property("LastGrabCheckTime", &ProductGrabber::LastGrabCheckTime)
        .Field("m_Parameters", &ProductGrabber::m_Parameters)
        .Field("m_ItensHolder", &ProductGrabber::m_ItensHolder)
        .Field("m_PushBehaviour", &ProductGrabber::m_PushBehaviour)
        .Method("DropAllProduct", static_cast<void (ProductGrabber::*)()>(&ProductGrabber::DropAllProduct))
        .Method("Pause", &ProductGrabber::Pause)
        .Method("Resume", &ProductGrabber::Resume)
        .Property("ProductsCarryingCount", &ProductGrabber::ProductsCarryingCount)
        .Property("CarryingProducts", &ProductGrabber::CarryingProducts)
        .Property("WeightCarrying", &ProductGrabber::WeightCarrying)
        .Property("IsPaused", &ProductGrabber::IsPaused);
}

platform::Transform* ProductGrabber::ItensHolder() const {
    platform::SceneObject* holder = m_ItensHolder.Get();
    return holder ? &holder->GetTransform() : nullptr;
}

// Products that no longer exist are skipped, so the result can be shorter than
// ProductsCarryingCount, which counts every entry.
std::vector<GrabbableProduct*> ProductGrabber::CarryingProducts() const {
    std::vector<GrabbableProduct*> out;
    out.reserve(m_carrying.size());
    for (const auto& product : m_carrying)
        if (GrabbableProduct* p = product.Get()) out.push_back(p);
    return out;
}

// Forced takes can push this below zero: a limit of 5 with 7 carried gives -2, so test for <= 0
// rather than == 0.
int ProductGrabber::RemainingProductsToCarry() const {
    const int max = m_Parameters ? m_Parameters->MaxItens() : 0;
    return max <= 0 ? c_NoCountLimit : max - ProductsCarryingCount();
}

float ProductGrabber::WeightCarrying() const {
    float sum = 0.0f;
    for (const auto& product : m_carrying) sum += WeightOf(product.Get());
    return sum;
}

float ProductGrabber::RemainingWeightToCarry() const {
    const float max = m_Parameters ? m_Parameters->MaxWeight() : 0.0f;
    return max > 0.0f ? max - WeightCarrying() : std::numeric_limits<float>::infinity();
}

// Searches down from the top past entries whose product is gone, so the next product joins onto
// one that still exists.
platform::Transform* ProductGrabber::StackPoint() const {
    for (auto it = m_carrying.rbegin(); it != m_carrying.rend(); ++it)
        if (GrabbableProduct* top = it->Get()) return top->StackPoint();
    return ItensHolder();
}

bool ProductGrabber::IsCarryingAnySpecialProducts() const {
    return std::any_of(m_carrying.begin(), m_carrying.end(), [](const auto& product) {
        const GrabbableProduct* p = product.Get();
        return p && p->Data() && p->Data()->IsSpecial();
    });
}

bool ProductGrabber::IsCarryingAnyProductFromOtherPlayer() const {
    return std::any_of(m_carrying.begin(), m_carrying.end(), [](const auto& product) {
        const GrabbableProduct* p = product.Get();
        return p && p->WasInDropArea();
    });
}

// Looks at stock and limits only; a pause or the delay after a release does not change the answer.
bool ProductGrabber::CanCarryMoreProducts() const {
    const DropArea* own = m_character ? m_character->DropArea() : nullptr;
    std::vector<const GrabbableProduct*> candidates;
    for (const GrabbableProduct* product : GrabbableProduct::All)
        if (product->CanBeGrabbed() && product->DropArea() != own) candidates.push_back(product);
    if (candidates.empty() || RemainingProductsToCarry() <= 0) return false;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const GrabbableProduct* a, const GrabbableProduct* b) { return WeightOf(a) < WeightOf(b); });
    // Testing the lightest candidate is enough: with 2 left to carry and candidates of 2.5 and 3,
    // the lightest fails and so must the other.
    const float lightest = WeightOf(candidates.front());
    const float max = m_Parameters ? m_Parameters->MaxWeight() : 0.0f;
    return max <= 0.0f || lightest <= RemainingWeightToCarry();
}

void ProductGrabber::TryGrabProduct(GrabbableProduct* product, bool force) {
    if (!product) return;
    if (force || (CanCarryProduct(product) && !IsPaused())) CarryProduct(product, force);
}

// Count, weight and pause are not checked here, so a direct unforced call can exceed the limits;
// TryGrabProduct is the way in that respects them.
void ProductGrabber::CarryProduct(GrabbableProduct* product, bool force) {
    if (!product) return;
    if (!force) {
        if (!product->CanBeGrabbed()) return;
        const DropArea* own = m_character ? m_character->DropArea() : nullptr;
        if (product->DropArea() == own) return;
        // The comparison is strict: after a whole release at 10 s, takes resume just past 12 s.
        // Dropping a single product through DropProduct does not start this delay.
        if (!(platform::Time::time() - m_lastDropTime > c_DelayToGrabAfterDrop)) return;
    }
    // Grab must run before the product joins the list. The count is then its own index (3 when
    // three are carried), and StackPoint still gives the product beneath it instead of itself.
    product->Grab(this, ProductsCarryingCount(), force);
    m_carrying.emplace_back(product);
    OnProductGrabbed.Invoke();
}

bool ProductGrabber::CanCarryProduct(const GrabbableProduct* product) const {
    if (!product) return false;
    if (m_Parameters && m_Parameters->MaxItens() > 0 && ProductsCarryingCount() >= m_Parameters->MaxItens())
        return false;
    // An exact fit is accepted: with a limit of 10 and 7.5 carried, a product of 2.5 passes.
    if (m_Parameters && m_Parameters->MaxWeight() > 0.0f && WeightOf(product) > RemainingWeightToCarry())
        return false;
    return true;
}

bool ProductGrabber::IsCarryingProduct(const GrabbableProduct* product) const {
    return product && std::any_of(m_carrying.begin(), m_carrying.end(),
                                  [product](const auto& carried) { return carried.Get() == product; });
}

// The last entry is removed whichever product is passed, so callers must pass the top one. A null
// product still removes an entry and raises the event, which clears out products that no longer
// exist.
void ProductGrabber::DropProduct(GrabbableProduct* product, DropArea* dropArea) {
    if (!m_carrying.empty()) m_carrying.pop_back();
    if (product) product->Drop(dropArea);
    OnProductDropped.Invoke();
}

void ProductGrabber::DropAllProduct() { DropAllProduct(nullptr); }

void ProductGrabber::DropAllProduct(DropArea* dropArea) {
    const std::size_t count = m_carrying.size();
    // The count is fixed beforehand so that products added by event listeners cannot prolong the
    // loop, and the empty check covers listeners that shorten the stack.
    for (std::size_t i = 0; i < count && !m_carrying.empty(); ++i) DropProduct(m_carrying.back().Get(), dropArea);
    // An empty stack restarts the delay and raises the event too.
    m_lastDropTime = platform::Time::time();
    OnAllProductsDropped.Invoke();
}

std::vector<GrabbableProduct*> ProductGrabber::StealProducts() {
    // The list is copied first because the release empties it.
    std::vector<GrabbableProduct*> stolen = CarryingProducts();
    std::reverse(stolen.begin(), stolen.end());
    DropAllProduct(nullptr);
    return stolen;
}

// Force is what lets a stolen stack through, since its products were dropped a moment ago. A stack
// A, B, C arrives from StealProducts as C, B, A, so the former top C becomes the bottom on an
// empty stack.
void ProductGrabber::AddProducts(const std::vector<GrabbableProduct*>& products) {
    for (GrabbableProduct* product : products) CarryProduct(product, true);
}

void ProductGrabber::Pause() { m_isPaused = true; }

void ProductGrabber::Resume() { m_isPaused = false; }

void ProductGrabber::Start() {
    m_character = Object().GetComponentInParent<character::Character>();
    m_collider = GetComponent<platform::BoxCollider>();
    AnchorStack();
}

void ProductGrabber::AnchorStack() {
    // The bottom product's joint hangs from the nearest body at or above the item holder.
    // Were that the carrier's own body, every sway of the stack and every knock a carried
    // product takes would push the carrier along (a character given no input would glide
    // across the floor). A kinematic body of its own on the holder follows the carrier
    // and gives way to nothing, so the stack swings from it and never pushes back.
    platform::SceneObject* holder = m_ItensHolder.Get();
    if (!holder) return;
    // A body already on the holder is reused and made kinematic as well.
    platform::Rigidbody* anchor = holder->GetComponent<platform::Rigidbody>();
    if (!anchor) anchor = &holder->AddComponent<platform::Rigidbody>();
    anchor->SetUseGravity(false);
    anchor->SetIsKinematic(true);
    m_stackAnchor = anchor;
}

bool ProductGrabber::IsFalling() const {
    const character::CharacterPushBehaviour* push = m_PushBehaviour.Get();
    return push && push->IsFalling();
}

// A first touch is tried at once, without the interval that OnTriggerStay keeps.
void ProductGrabber::OnTriggerEnter(platform::Collider& other) {
    if (IsFalling()) return;
    if (GrabbableProduct* product = other.Object().GetComponent<GrabbableProduct>()) TryGrabProduct(product, false);
}

// Catches products that could not be taken on entry, for example because they had just been
// dropped.
void ProductGrabber::OnTriggerStay(platform::Collider& other) {
    if (IsFalling()) return;
    const float now = platform::Time::time();
    if (!(now - m_lastGrabCheckTime > c_GrabCheckInterval)) return;
    GrabbableProduct* product = other.Object().GetComponent<GrabbableProduct>();
    if (!product) return;
    if (product->CanBeGrabbed()) TryGrabProduct(product, false);
    // One time stamp serves all products in the volume, so with three inside, one is checked per
    // interval. It is set even when the take fails, but colliders without a product leave it
    // alone.
    m_lastGrabCheckTime = now;
}

}  // namespace com::zarvo::cartbrawl::product
