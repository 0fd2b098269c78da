/*
 * Turns anchors, pivot, size and offset into a rectangle around the pivot plus a matrix from that
 * space to screen pixels. ParentSpace and SpaceUnderCanvas call each other up the tree until a
 * root canvas, or the bare screen, ends the walk; SpaceIn then places each element inside its
 * parent on the way back down. The queries for corners, hits, rotation and scale all read that
 * matrix. Nothing is cached here, so a changed field shows in the next query, at the cost of a
 * walk per call.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/data/TypeRegistry.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {
// glm matrices are column-major, so the offset goes in the third column.
glm::mat3 Translate(const glm::vec2& t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
// Scales first, then turns counter-clockwise: the columns are the turned x and y axes, each
// stretched by its own factor.
glm::mat3 RotateScale(float radians, const glm::vec2& s) {
    const float c = std::cos(radians), n = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, n * s.x, 0.0f);
    m[1] = glm::vec3(-n * s.y, c * s.y, 0.0f);
    return m;
}
glm::vec2 Apply(const glm::mat3& m, const glm::vec2& p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

/// The turn about z of an object's local rotation (its x axis seen on the screen).
float LocalTurn(const Transform& t) {
    // Follows where the x axis goes, so a tilt out of the screen plane contributes only its
    // projection.
    const glm::vec3 x = t.LocalRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

/// The object's canvas when it is the outermost one, else null (one look serves both).
const Canvas* RootCanvasOn(const SceneObject& o) {
    const Canvas* c = o.GetComponent<Canvas>();
    return c && Canvas::RootOf(o) == c ? c : nullptr;
}
}  // namespace

void RectTransform::Register(TypeRegistry& registry) {
    registry.Component<RectTransform>("RectTransform")
        .Field("m_AnchorMin", &RectTransform::m_AnchorMin)
        .Field("m_AnchorMax", &RectTransform::m_AnchorMax)
        .Field("m_Pivot", &RectTransform::m_Pivot)
        .Field("m_SizeDelta", &RectTransform::m_SizeDelta)
        .Field("m_AnchoredPosition", &RectTransform::m_AnchoredPosition);
}

// Objects without a RectTransform are passed over. The canvas test comes first because a root
// canvas may carry a RectTransform too, and that one must not be returned.
RectTransform* RectTransform::ParentRect() const {
    for (SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        if (RootCanvasOn(*o)) return nullptr;
        if (RectTransform* r = o->GetComponent<RectTransform>()) return r;
    }
    return nullptr;
}

void RectTransform::ParentSpace(ScreenRect& rect, glm::mat3& toScreen) const {
    for (SceneObject* o = Object().Parent(); o; o = o->Parent()) {
        // Must precede the RectTransform test: children of a root canvas are measured from its
        // bottom-left corner, not from a pivot, and SpaceUnderCanvas does no canvas check of its
        // own.
        if (const Canvas* canvas = RootCanvasOn(*o)) {
            rect = {{0.0f, 0.0f}, canvas->Size()};
            toScreen = RotateScale(0.0f, glm::vec2(canvas->ScaleFactor()));
            return;
        }
        if (const RectTransform* r = o->GetComponent<RectTransform>()) {
            r->SpaceUnderCanvas(rect, toScreen);  // the object was just found not to be a root canvas
            return;
        }
    }
    // Outside any canvas: the screen itself, one reference pixel per pixel.
    rect = {{0.0f, 0.0f}, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}};
    toScreen = glm::mat3(1.0f);
}

glm::vec2 RectTransform::Size() const {
    if (const Canvas* canvas = RootCanvasOn(Object())) return canvas->Size();
    ScreenRect parent;
    glm::mat3 toScreen;
    ParentSpace(parent, toScreen);
    // Anchors 0 to 1 across a parent 540 wide with a size delta of -40 give a width of 500; equal
    // anchors leave just the size delta.
    return (m_AnchorMax - m_AnchorMin) * parent.Size() + m_SizeDelta;
}

ScreenRect RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    return {-m_Pivot * size, (glm::vec2(1.0f) - m_Pivot) * size};
}

glm::mat3 RectTransform::LocalToScreen() const {
    ScreenRect local;
    glm::mat3 toScreen;
    Space(local, toScreen);
    return toScreen;
}

/// `LocalRect()` and `LocalToScreen()` from one walk up the parents: asking for them one
/// after the other would walk every parent's parents twice, and so on up the tree.
void RectTransform::Space(ScreenRect& local, glm::mat3& toScreen) const {
    if (const Canvas* canvas = RootCanvasOn(Object())) {
        // A canvas covers the screen whatever its own fields say.
        const glm::vec2 size = canvas->Size();
        local = {-m_Pivot * size, (glm::vec2(1.0f) - m_Pivot) * size};
        // Shifting by the pivot cancels the offset in the local rectangle, so its minimum lands on
        // screen point (0, 0) for any pivot.
        toScreen = RotateScale(0.0f, glm::vec2(canvas->ScaleFactor())) * Translate(m_Pivot * size);
        return;
    }
    SpaceUnderCanvas(local, toScreen);
}

void RectTransform::SpaceUnderCanvas(ScreenRect& local, glm::mat3& toScreen) const {
    ScreenRect parent;
    glm::mat3 parentToScreen;
    ParentSpace(parent, parentToScreen);
    SpaceIn(parent, parentToScreen, local, toScreen);
}

// Needs the parent's rectangle and matrix to belong together, as ParentSpace fills them; it does
// no walking itself, so callers can reuse one walk for several results.
void RectTransform::SpaceIn(const ScreenRect& parent, const glm::mat3& parentToScreen, ScreenRect& local, glm::mat3& toScreen) const {
    const glm::vec2 size = (m_AnchorMax - m_AnchorMin) * parent.Size() + m_SizeDelta;
    local = {-m_Pivot * size, (glm::vec2(1.0f) - m_Pivot) * size};
    const glm::vec2 anchorMin = parent.min + m_AnchorMin * parent.Size();
    const glm::vec2 anchorMax = parent.min + m_AnchorMax * parent.Size();
    // In a parent running from 0 to 540 with both anchors at 0.5 and an anchored x of 30, the
    // pivot sits at 300.
    const glm::vec2 pivot = anchorMin + (anchorMax - anchorMin) * m_Pivot + m_AnchoredPosition;
    const Transform& t = Object().GetTransform();
    // Read from right to left: scale and turn about the pivot at the origin, move the pivot into
    // place, then apply the parent's transform. Swapping the first two would swing the element
    // around the parent's origin.
    toScreen = parentToScreen * Translate(pivot) * RotateScale(LocalTurn(t), glm::vec2(t.LocalScale()));
}

void RectTransform::ScreenCorners(glm::vec2 out[4]) const {
    ScreenRect r;
    glm::mat3 m;
    Space(r, m);
    out[0] = Apply(m, r.min);
    out[1] = Apply(m, {r.min.x, r.max.y});
    out[2] = Apply(m, r.max);
    out[3] = Apply(m, {r.max.x, r.min.y});
}

ScreenRect RectTransform::ScreenRectangle() const {
    glm::vec2 c[4];
    ScreenCorners(c);
    // Starts from a real corner, since a zero rectangle would stretch the bounds to the screen's
    // origin.
    ScreenRect out{c[0], c[0]};
    for (const glm::vec2& p : c) {
        out.min = glm::min(out.min, p);
        out.max = glm::max(out.max, p);
    }
    return out;
}

bool RectTransform::ContainsScreenPoint(const glm::vec2& screen) const {
    ScreenRect r;
    glm::mat3 m;
    Space(r, m);
    // A zero scale on either axis, here or above, leaves no inverse to bring the point back with.
    if (std::abs(glm::determinant(m)) < 1e-12f) return false;  // scaled to nothing
    // Testing in local space keeps the check exact for a turned element, where the screen bounds
    // would also accept points outside its edges.
    return r.Contains(Apply(glm::inverse(m), screen));
}

glm::vec3 RectTransform::Position() const { return {Apply(LocalToScreen(), {0.0f, 0.0f}), 0.0f}; }

void RectTransform::SetPosition(const glm::vec3& screen) {
    if (RootCanvasOn(Object())) return;  // a canvas stays on the screen
    ScreenRect parent;
    glm::mat3 toScreen;
    ParentSpace(parent, toScreen);
    // With the parent scaled to nothing, no offset could reach the wanted point, so the element
    // stays put.
    if (std::abs(glm::determinant(toScreen)) < 1e-12f) return;
    // Where the pivot is now, from the parent's space just found rather than a second walk up.
    ScreenRect local;
    glm::mat3 ownToScreen;
    SpaceIn(parent, toScreen, local, ownToScreen);
    const glm::vec3 position{Apply(ownToScreen, {0.0f, 0.0f}), 0.0f};
    const glm::mat3 fromScreen = glm::inverse(toScreen);
    const glm::vec2 wanted = Apply(fromScreen, glm::vec2(screen));
    const glm::vec2 now = Apply(fromScreen, glm::vec2(position));
    // The anchored position adds directly to the pivot in parent units, so the difference can be
    // added as it is. Under a parent scale of 2, moving from pixel 100 to 140 adds 20.
    m_AnchoredPosition += wanted - now;
}

float RectTransform::ScreenRotationDegrees() const {
    const glm::mat3 m = LocalToScreen();
    return glm::degrees(std::atan2(m[0].y, m[0].x));
}

glm::vec2 RectTransform::ScreenScale() const {
    const glm::mat3 m = LocalToScreen();
    // Column lengths are the axis scales without their sign, so a mirrored element still reports
    // positive values.
    return {glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))};
}

glm::vec2 RectTransform::SizeOnScreen() const {
    glm::vec2 size;
    ScreenRect local;
    glm::mat3 m;
    if (const Canvas* canvas = RootCanvasOn(Object())) {
        size = canvas->Size();
        Space(local, m);
    } else {
        ScreenRect parent;
        glm::mat3 parentToScreen;
        ParentSpace(parent, parentToScreen);
        size = (m_AnchorMax - m_AnchorMin) * parent.Size() + m_SizeDelta;
        SpaceIn(parent, parentToScreen, local, m);
    }
    return size * glm::vec2{glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))};
}

}  // namespace platform
