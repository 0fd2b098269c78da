#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

/// How much of an image `m_FillAmount` shows: all of it (`None`), a part growing from the
/// left (`Horizontal`), from the bottom (`Vertical`), or a pie swept from the top
/// (`Radial360`, clockwise unless `m_FillClockwise` is false).
enum class ImageFillMethod { None, Horizontal, Vertical, Radial360 };

/// A named sprite (see `SpriteLibrary`) stretched over its object's `RectTransform`, tinted
/// by `m_Color`. With `m_RaycastTarget` it stops pointer presses from reaching buttons
/// under it.
class Image : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    std::string m_Sprite;
    glm::vec4 m_Color{1.0f};
    ImageFillMethod m_FillMethod = ImageFillMethod::None;
    float m_FillAmount = 1.0f;
    bool m_FillClockwise = true;
    bool m_RaycastTarget = true;

    const std::string& Sprite() const { return m_Sprite; }
    void SetSprite(std::string sprite) { m_Sprite = std::move(sprite); }
    const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    ImageFillMethod FillMethod() const { return m_FillMethod; }
    float FillAmount() const { return m_FillAmount; }
    /// Clamped to [0, 1].
    void SetFillAmount(float amount);
    bool RaycastTarget() const { return m_RaycastTarget; }
};

}  // namespace platform
