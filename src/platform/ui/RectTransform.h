#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

/// A rectangle in screen pixels: x right, y up, from the bottom-left corner.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(const glm::vec2& p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

/// The rectangle of an interface element, placed inside its parent's rectangle (or the
/// canvas) in reference pixels. The anchors are fractions of the parent rectangle; the
/// element's size is the anchors' span plus `m_SizeDelta`; its pivot (a fraction of its own
/// size) sits at the anchors' pivot point plus `m_AnchoredPosition`. The object's local
/// rotation about z and local scale turn and scale the element (and its children) about
/// its pivot. The world position of an interface element is its pivot's screen point.
class RectTransform : public Component {
public:
    static void Register(TypeRegistry& registry);
    glm::vec2 m_AnchorMin{0.5f, 0.5f};
    glm::vec2 m_AnchorMax{0.5f, 0.5f};
    glm::vec2 m_Pivot{0.5f, 0.5f};
    glm::vec2 m_SizeDelta{100.0f, 100.0f};
    glm::vec2 m_AnchoredPosition{0.0f, 0.0f};

    const glm::vec2& AnchorMin() const { return m_AnchorMin; }
    const glm::vec2& AnchorMax() const { return m_AnchorMax; }
    const glm::vec2& Pivot() const { return m_Pivot; }
    const glm::vec2& SizeDelta() const { return m_SizeDelta; }
    const glm::vec2& AnchoredPosition() const { return m_AnchoredPosition; }
    void SetAnchorMin(const glm::vec2& v) { m_AnchorMin = v; }
    void SetAnchorMax(const glm::vec2& v) { m_AnchorMax = v; }
    void SetPivot(const glm::vec2& v) { m_Pivot = v; }
    void SetSizeDelta(const glm::vec2& v) { m_SizeDelta = v; }
    void SetAnchoredPosition(const glm::vec2& v) { m_AnchoredPosition = v; }

    /// Width and height in reference pixels.
    glm::vec2 Size() const;
    /// The rectangle in its own space: the pivot at the origin, reference pixels.
    ScreenRect LocalRect() const;
    /// From its own space to screen pixels.
    glm::mat3 LocalToScreen() const;
    /// Screen pixels covered (the bounds of the turned and scaled rectangle).
    ScreenRect ScreenRectangle() const;
    /// The four corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void ScreenCorners(glm::vec2 out[4]) const;
    /// Whether a screen point lies inside the (turned, scaled) rectangle.
    bool ContainsScreenPoint(const glm::vec2& screen) const;

    /// The pivot's screen point (z = 0).
    glm::vec3 Position() const;
    /// Moves the element so its pivot lands on a screen point (z is ignored).
    void SetPosition(const glm::vec3& screen);
    /// The element's turn on the screen in degrees, counter-clockwise, with its parents'.
    float ScreenRotationDegrees() const;
    /// Screen pixels per reference pixel of this element, with every scale above it.
    glm::vec2 ScreenScale() const;
    /// `Size() * ScreenScale()`, from one walk up the parents.
    glm::vec2 SizeOnScreen() const;

    /// The nearest RectTransform above, or null under a canvas or at the root.
    RectTransform* ParentRect() const;

private:
    /// The parent's rectangle in the parent's own space and its transform to the screen.
    void ParentSpace(ScreenRect& rect, glm::mat3& toScreen) const;
    /// Its own rectangle and its transform to the screen, together.
    void Space(ScreenRect& local, glm::mat3& toScreen) const;
    /// The same for an element known not to be a root canvas (the walk up has just looked).
    void SpaceUnderCanvas(ScreenRect& local, glm::mat3& toScreen) const;
    /// The same, given the parent's rectangle and its transform to the screen.
    void SpaceIn(const ScreenRect& parent, const glm::mat3& parentToScreen, ScreenRect& local, glm::mat3& toScreen) const;
};

}  // namespace platform
