/*
 * Gathers the registration of the product components and assets in one call, so that start-up code
 * needs to know only this function. Each type describes its own fields in its Register method, and
 * this list just fixes the order. A new product type has to be added here as well, or this call
 * will not register it.
 */
#include "cartbrawl/product/ProductTypes.h"

#include "cartbrawl/product/DropArea.h"
#include "cartbrawl/product/DropAreaFloatingValue.h"
#include "cartbrawl/product/DropAreaProductPlace.h"
#include "cartbrawl/product/GrabbableProduct.h"
#include "cartbrawl/product/GrabbableProductData.h"
#include "cartbrawl/product/MoneyPile.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "cartbrawl/product/ProductGrabberHaptic.h"
#include "cartbrawl/product/ProductGrabberParameters.h"
#include "cartbrawl/product/ProductGrabberParametersPlayer.h"
#include "cartbrawl/product/ProductPileAnimation.h"
#include "cartbrawl/product/ProductSpawner.h"
#include "cartbrawl/product/TeamScore.h"

namespace com::zarvo::cartbrawl::product {

void RegisterProductTypes(platform::TypeRegistry& registry) {
    GrabbableProductData::Register(registry);
    ProductGrabberParameters::Register(registry);
    // Names ProductGrabberParameters as its base, which is registered just before it; keep the two
    // in this order.
    ProductGrabberParametersPlayer::Register(registry);
    GrabbableProduct::Register(registry);
    ProductGrabber::Register(registry);
    ProductGrabberHaptic::Register(registry);
    ProductPileAnimation::Register(registry);
    MoneyPile::Register(registry);
    DropArea::Register(registry);
    DropAreaFloatingValue::Register(registry);
    DropAreaProductPlace::Register(registry);
    // Declared in the character namespace although its source sits in this folder, hence the
    // qualifier.
    character::TeamScore::Register(registry);
    ProductSpawner::Register(registry);
}

}  // namespace com::zarvo::cartbrawl::product
