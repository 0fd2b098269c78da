/*
 * Holds a label's text, colour, font size and alignment as plain data. The setters only store the
 * value, without clamping or signalling it, so whatever draws the label has to read the fields
 * again.
 */
#pragma once
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

// Numbered row by row from 0, so value / 3 is the row and value % 3 the column: MiddleRight is 5,
// row 1, column 2.
enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

/// What a 3D label and an interface label share, so a field may take either.
class TextComponent : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    std::string m_Text;
    glm::vec4 m_Color{1.0f};
    float m_FontSize = 1.0f;
    TextAlignment m_Alignment = TextAlignment::MiddleCenter;

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text) { m_Text = std::move(text); }
    const glm::vec4& Color() const { return m_Color; }
    void SetColor(const glm::vec4& color) { m_Color = color; }
    float Alpha() const { return m_Color.a; }
    void SetAlpha(float alpha) { m_Color.a = alpha; }
    float FontSize() const { return m_FontSize; }
    void SetFontSize(float size) { m_FontSize = size; }
    TextAlignment Alignment() const { return m_Alignment; }
    void SetAlignment(TextAlignment alignment) { m_Alignment = alignment; }
};

}  // namespace platform
