/*
 * Holds the threshold and the new look as configured fields, next to the label's original look,
 * which is read at run time.
 */
#pragma once
#include <glm/glm.hpp>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace platform {
class TextLabel;
class TypeRegistry;
}  // namespace platform

namespace com::zarvo::cartbrawl::ui {

class CountdownUI;

/// Restyles a countdown's number (scale and colour) once the count falls to a threshold.
class CountdownUIModifier : public platform::Behaviour {
public:
    static void Register(platform::TypeRegistry& registry);
    CountdownUI* Countdown() const { return m_Countdown.Get(); }
    const glm::vec3& OriginalScale() const { return m_OriginalScale; }
    const platform::Color& OriginalColor() const { return m_OriginalColor; }
    bool FirstTimeEnable() const { return m_FirstTimeEnable; }

    void CountdownUpdated(int seconds);

    void OnEnable() override;
    void Start() override;

private:

    // Looked up by Start on the same object rather than registered as a field, so it is null until
    // then.
    platform::Ref<CountdownUI> m_Countdown;
    platform::Ref<platform::TextLabel> m_Number;
    int m_SecondsToTrigger = 10;
    glm::vec3 m_NewScale{1.0f};
    platform::Color m_NewColor{1.0f, 0.0f, 0.0f, 1.0f};
    // A placeholder until Start copies the label's real scale and colour.
    glm::vec3 m_OriginalScale{1.0f};
    platform::Color m_OriginalColor{1.0f};
    // Cleared by the first OnEnable; from then on, each enable restores the original look.
    bool m_FirstTimeEnable = true;
};

}  // namespace com::zarvo::cartbrawl::ui
