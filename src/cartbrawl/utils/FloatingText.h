#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/core/Ref.h"
#include "platform/core/Sequence.h"
#include "platform/scene/Component.h"

namespace platform {
class TypeRegistry;
class WorldText;
}  // namespace platform

namespace com::zarvo::cartbrawl::utils {

/// A money value that pops up in the world, drifts by `m_Variation` over `m_TimeVariation`
/// seconds, fades out over the second half of its life and then removes its object.
class FloatingText : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);

    /// Writes "$<value>" (whole values without a decimal point), moves the object to
    /// `position` and starts the drift.
    void Show(const glm::vec3& position, float value);
    /// The text `Show` writes for `value`.
    static std::string Format(float value);

    platform::WorldText* Label() const { return m_label.Get(); }

    void Awake() override;

private:
    platform::Sequence FadeOut();

    glm::vec3 m_Variation{0.0f};
    float m_TimeVariation = 0.0f;
    platform::Ref<platform::WorldText> m_label;
};

}  // namespace com::zarvo::cartbrawl::utils
