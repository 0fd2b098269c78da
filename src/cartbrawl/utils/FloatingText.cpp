#include "cartbrawl/utils/FloatingText.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/WorldText.h"
#include "platform/scene/World.h"

namespace com::zarvo::cartbrawl::utils {

void FloatingText::Register(platform::TypeRegistry& registry) {
    registry.Component<FloatingText>("FloatingText")
        .Field("m_Variation", &FloatingText::m_Variation)
        .Field("m_TimeVariation", &FloatingText::m_TimeVariation);
}

void FloatingText::Awake() {
    // The text needs a label to write to; one comes with the component when none is authored.
    platform::WorldText* label = GetComponent<platform::WorldText>();
    if (!label) label = &Object().AddComponent<platform::WorldText>();
    m_label = label;
}

std::string FloatingText::Format(float value) {
    // Whole values read as money ("$25"); others with up to seven significant digits, the
    // precision a float carries, so that a value times a level multiplier such as 1.3 x 22
    // reads "$28.6" rather than its binary neighbour "$28.599998".
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15f)
        return fmt::format("${:.0f}", static_cast<double>(value));
    return fmt::format("${:.7g}", value);
}

void FloatingText::Show(const glm::vec3& position, float value) {
    if (platform::WorldText* label = m_label.Get()) label->SetText(Format(value));
    GetTransform().SetPosition(position);
    StartSequence(FadeOut());
}

platform::Sequence FloatingText::FadeOut() {
    const glm::vec3 from = GetTransform().Position();
    const glm::vec3 to = from + m_Variation;
    float counter = 0.0f;
    for (;;) {
        if (!(counter < m_TimeVariation)) {
            Object().GetWorld().Destroy(Object());
            co_return;
        }
        counter += platform::Time::deltaTime();
        const float t = counter / m_TimeVariation;
        GetTransform().SetPosition(from + (to - from) * std::clamp(t, 0.0f, 1.0f));
        if (t > 0.5f)
            if (platform::WorldText* label = m_label.Get())
                label->SetAlpha(1.0f - std::clamp((t - 0.5f) * 2.0f, 0.0f, 1.0f));
        co_await platform::NextFrame{};
    }
}

}  // namespace com::zarvo::cartbrawl::utils
