/*
 * Builds a stack by placing each new product on the stack point of the last one in Products. A
 * product leaves the list when it is grabbed, through the subscription AddProduct makes; the ones
 * left are not moved.
 */
#include "cartbrawl/product/DropAreaProductPlace.h"

#include <algorithm>

#include "cartbrawl/product/GrabbableProduct.h"
#include "platform/core/Math.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::product {

void DropAreaProductPlace::Register(platform::TypeRegistry& registry) {
    registry.Component<DropAreaProductPlace>("DropAreaProductPlace");
}

void DropAreaProductPlace::Start() { Products.clear(); }

void DropAreaProductPlace::OnDestroy() {
    for (GrabbableProduct* product : Products)
        if (product) product->OnGrabbed.Remove(this, &DropAreaProductPlace::RemoveProduct);
}

void DropAreaProductPlace::AddProduct(GrabbableProduct* product) {
    if (!product) return;
    product->GetTransform().SetLocalRotation(platform::EulerDegrees(product->DropAreaRotation()));
    // The first product sits at this object's own position, as does one whose predecessor has no
    // stack point. The predecessor is read before push_back, while back() is still the product
    // below. After A and B are added and B is grabbed, the next product goes onto A.
    glm::vec3 position = GetTransform().Position();
    if (!Products.empty())
        if (platform::Transform* point = Products.back()->DropAreaStackPoint()) position = point->Position();
    product->SetPosition(position);
    product->Object().SetParent(&Object(), true);
    product->OnGrabbed.Add(this, &DropAreaProductPlace::RemoveProduct);
    Products.push_back(product);
}

void DropAreaProductPlace::RemoveProduct(GrabbableProduct* product) {
    if (!product) return;
    product->OnGrabbed.Remove(this, &DropAreaProductPlace::RemoveProduct);
    std::erase(Products, product);
}

}  // namespace com::zarvo::cartbrawl::product
