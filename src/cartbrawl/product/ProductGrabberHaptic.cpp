/*
 * Plays a haptic pop for each product the grabber on the same object takes, by listening to its
 * grab event from Start until destruction. Without a grabber it stays idle.
 */
#include "cartbrawl/product/ProductGrabberHaptic.h"

#include "cartbrawl/product/ProductGrabber.h"
#include "platform/data/TypeRegistry.h"
#include "platform/services/Haptics.h"

namespace com::zarvo::cartbrawl::product {

void ProductGrabberHaptic::Register(platform::TypeRegistry& registry) {
    registry.Component<ProductGrabberHaptic>("ProductGrabberHaptic");
}

void ProductGrabberHaptic::Start() {
    m_grabber = GetComponent<ProductGrabber>();
    if (ProductGrabber* grabber = m_grabber.Get()) grabber->OnProductGrabbed.Add(this, &ProductGrabberHaptic::OnProductGrabbed);
}

void ProductGrabberHaptic::OnDestroy() {
    if (ProductGrabber* grabber = m_grabber.Get())
        grabber->OnProductGrabbed.Remove(this, &ProductGrabberHaptic::OnProductGrabbed);
}

// Taking over a stack of five raises the event five times, so this runs once per product.
void ProductGrabberHaptic::OnProductGrabbed() {
    if (platform::Haptics::CanVibrate()) platform::Haptics::Pop();
}

}  // namespace com::zarvo::cartbrawl::product
