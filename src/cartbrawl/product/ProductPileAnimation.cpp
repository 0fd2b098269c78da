/*
 * Moves the children of this object along an ellipse that widens with their place in the child
 * list. One shared phase drives them all, so the pile bends as a whole, and the list order has to
 * be the stacking order from the bottom up.
 */
#include "cartbrawl/product/ProductPileAnimation.h"

#include <cmath>

#include "cartbrawl/product/GrabbableProduct.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/SceneObject.h"

namespace com::zarvo::cartbrawl::product {

void ProductPileAnimation::Register(platform::TypeRegistry& registry) {
    registry.Component<ProductPileAnimation>("ProductPileAnimation")
        .Field("m_InclinationAmountXStep", &ProductPileAnimation::m_InclinationAmountXStep)
        .Field("m_InclinationAmountZStep", &ProductPileAnimation::m_InclinationAmountZStep)
        .Field("m_Speed", &ProductPileAnimation::m_Speed);
}

void ProductPileAnimation::Update() {
    // Scaling the frame time by the speed keeps the sway independent of the frame rate. At speed 2
    // a full cycle takes about 3.14 seconds.
    Counter += platform::Time::deltaTime() * m_Speed;
    const float s = std::sin(Counter);
    const float c = std::cos(Counter);
    const auto& children = Object().Children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        platform::SceneObject* child = children[i];
        // A product still flying in has no place in the pile yet; nothing above it has either.
        if (const GrabbableProduct* product = child->GetComponent<GrabbableProduct>(); product && product->IsGrabbing())
            break;
        platform::Transform& t = child->GetTransform();
        const float index = static_cast<float>(i);
        // Child 0 stays at x and z 0, while child 3 with an x step of 0.1 reaches 0.3 when the
        // sine is 1. The height is kept as it was.
        t.SetLocalPosition({s * m_InclinationAmountXStep * index, t.LocalPosition().y, c * m_InclinationAmountZStep * index});
    }
}

}  // namespace com::zarvo::cartbrawl::product
