#pragma once
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {

/// Sways the carried pile: each product leans further than the one below it, mostly along
/// the holder's x axis.
class ProductPileAnimation : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    float m_InclinationAmountXStep = 0.1f;
    float m_InclinationAmountZStep = 0.02f;
    float m_Speed = 2.0f;
    /// The running phase in radians.
    float Counter = 0.0f;

    void Update() override;
};

}  // namespace com::zarvo::cartbrawl::product
