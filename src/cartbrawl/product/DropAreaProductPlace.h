#pragma once
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {

class GrabbableProduct;

/// A placement slot that stacks products neatly at their drop-area rotation.
class DropAreaProductPlace : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    std::vector<GrabbableProduct*> Products;
    int ProductCount() const { return static_cast<int>(Products.size()); }

    void AddProduct(GrabbableProduct* product);
    void RemoveProduct(GrabbableProduct* product);

    void Start() override;
    void OnDestroy() override;
};

}  // namespace com::zarvo::cartbrawl::product
