#pragma once
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
}

namespace com::zarvo::cartbrawl::product {
class ProductGrabber;
}

namespace com::zarvo::cartbrawl::character {

/// Slows a character by the share of its weight limit that it carries, recomputed after
/// every product that joins or leaves the stack. A grabber without a weight limit when the
/// character prepares itself never slows it.
class CharacterCarryWeightBehaviour : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    /// Recomputes the speed from the carried weight and the weight limit.
    void ProductsUpdated();
    /// `percent`: the carried fraction of the weight limit (0 empty, 1 at the limit, more
    /// above it).
    virtual void ChangeSpeed(float percent) = 0;

    /// The speed factor for `percent`: 1 − penalty × percent, never below 0 so that a
    /// stack far above the limit stops the character rather than reversing it.
    float SpeedFactor(float percent) const;

    void Start() override;
    void OnDestroy() override;

    // Authored values.
    float m_MaxVelocityPenalty = 0.5f;
    platform::Ref<product::ProductGrabber> m_ProductGrabber;

protected:
    /// The variant's own preparation, after the event registration.
    virtual void Prepare() {}

private:
    bool m_listening = false;
};

}  // namespace com::zarvo::cartbrawl::character
