#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {

class ProductGrabber;

/// A short pop of the vibrator for every product the grabber on this object takes.
class ProductGrabberHaptic : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    void Start() override;
    void OnDestroy() override;
    void OnProductGrabbed();

private:
    platform::Ref<ProductGrabber> m_grabber;
};

}  // namespace com::zarvo::cartbrawl::product
