#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Renderer.h"

namespace platform {

class TypeRegistry;

/// A named sprite (see `SpriteLibrary`) drawn as a flat quad in the object's xy plane,
/// `m_Size` world units large, tinted by `m_Color`. `m_FaceCamera` turns the quad to face
/// the camera wherever it looks from (bubbles over a character's head).
class SpriteRenderer : public Renderer {
public:
    static void Register(TypeRegistry& registry);
    std::string m_Sprite;
    glm::vec4 m_Color{1.0f};
    glm::vec2 m_Size{1.0f, 1.0f};
    bool m_FaceCamera = false;

    const std::string& Sprite() const { return m_Sprite; }
    void SetSprite(std::string sprite) { m_Sprite = std::move(sprite); }
    const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    const glm::vec2& Size() const { return m_Size; }
    void SetSize(const glm::vec2& size) { m_Size = size; }
    bool FacesCamera() const { return m_FaceCamera; }
};

}  // namespace platform
