/*
 * Walks a world once per frame and appends what is visible to a DrawList. With a main camera it
 * takes the view first, then meshes, shadows, characters, sprites, texts, particles and trails;
 * the interface follows with or without one. Order matters for shadows: the first mesh pass fills
 * m_ground, which AddShadow searches for both plain meshes and characters. Only m_figures carries
 * state from one frame to the next, so that each character's pose can advance by `dt`.
 */
#include "platform/gfx/SceneCollector.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailEffect.h"
#include "platform/render/WorldText.h"
#include "platform/scene/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace platform {
namespace {

// There is no default case, so a compiler can warn when an enumerator is added; the last return
// covers values outside the enum.
PrimitiveShape ShapeOf(platform::PrimitiveMesh mesh) {
    switch (mesh) {
    case platform::PrimitiveMesh::Box: return PrimitiveShape::Box;
    case platform::PrimitiveMesh::Sphere: return PrimitiveShape::Sphere;
    case platform::PrimitiveMesh::Capsule: return PrimitiveShape::Capsule;
    case platform::PrimitiveMesh::Cylinder: return PrimitiveShape::Cylinder;
    case platform::PrimitiveMesh::Cone: return PrimitiveShape::Cone;
    case platform::PrimitiveMesh::Plane: return PrimitiveShape::Plane;
    case platform::PrimitiveMesh::Quad: return PrimitiveShape::Quad;
    }
    return PrimitiveShape::Box;
}

// Half sizes around the shape's origin: the 10 × 10 plane gives 5, 0, 5. The default serves box,
// sphere and cone, which are one unit along each axis.
glm::vec3 LocalExtents(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder: return {0.5f, 1.0f, 0.5f};
    case PrimitiveShape::Plane: return {5.0f, 0.0f, 5.0f};
    case PrimitiveShape::Quad: return {0.5f, 0.5f, 0.0f};
    default: return {0.5f, 0.5f, 0.5f};
    }
}

// World-space bounds of a primitive drawn with `model`.
void WorldBounds(PrimitiveShape shape, const glm::mat4& model, glm::vec3& lo, glm::vec3& hi) {
    const glm::vec3 e = LocalExtents(shape);
    // Starts inside out, so the first corner replaces both limits.
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (int i = 0; i < 8; ++i) {
        // The bits of `i` choose the signs: 5 (binary 101) gives +x, -y, +z. All eight corners are
        // needed because rotation can make any of them the outermost; a unit box turned 45° about
        // y becomes about 1.41 wide.
        const glm::vec3 c{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z};
        const glm::vec3 w = glm::vec3(model * glm::vec4(c, 1.0f));
        lo = glm::min(lo, w);
        hi = glm::max(hi, w);
    }
}

// A renderer without a material is white.
glm::vec4 BaseColor(const Renderer& r) {
    const Material* m = r.SharedMaterial();
    return m ? m->Color() : glm::vec4(1.0f);
}

// Relies on the enumerators running row by row, three to a row: value 5 is column 2, row 1 and
// gives (1.0, 0.5). Reordering the enum would move texts.
glm::vec2 AlignOf(TextAlignment a) {
    const int i = static_cast<int>(a);
    return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

void SceneCollector::Collect(World& world, float dt, DrawList& out) {
    out.Clear();
    out.view = DrawList::View{};
    // Ground belongs to one frame; stale entries would catch shadows where nothing stands any
    // more.
    m_ground.clear();
    Camera* camera = Camera::Main();
    // Without a camera there is no world to see; the interface still draws on black.
    if (!camera) out.view.clearColor = {0.0f, 0.0f, 0.0f, 1.0f};
    if (camera) {
        out.view.view = camera->ViewMatrix();
        out.view.projection = camera->ProjectionMatrix();
        out.view.position = camera->GetTransform().Position();
        out.view.clearColor = camera->m_BackgroundColor;

        // Meshes, and the flat tops that blob shadows fall on.
        for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
            if (!r->IsVisible()) continue;
            // CollectCharacters draws a figure in place of this mesh, so drawing it here too would
            // show both.
            if (const Animator* a = r->Object().GetComponent<Animator>(); a && m_binding.Drives(*a)) continue;
            const PrimitiveShape shape = ShapeOf(r->Mesh());
            const glm::mat4 model = r->GetTransform().LocalToWorld();
            const glm::vec4 color = BaseColor(*r);
            out.meshes.push_back({shape, model, color, glm::vec4(glm::vec3(color), r->OccludedOpacity())});
            // Shadow casters are left out of the ground, so they never catch a shadow, their own
            // included.
            if (!r->CastShadow() && (shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane)) {
                glm::vec3 lo, hi;
                WorldBounds(shape, model, lo, hi);
                // The footprint is the world-aligned box around the shape, with z kept in the
                // second component; the top is its highest corner.
                m_ground.push_back({{lo.x, lo.z}, {hi.x, hi.z}, hi.y});
            }
        }
        // A second pass, because a shadow needs the complete ground list whatever order the
        // renderers come in.
        for (MeshRenderer* r : world.FindAll<MeshRenderer>()) {
            if (!r->IsVisible() || !r->CastShadow()) continue;
            if (const Animator* a = r->Object().GetComponent<Animator>(); a && m_binding.Drives(*a)) continue;
            glm::vec3 lo, hi;
            WorldBounds(ShapeOf(r->Mesh()), r->GetTransform().LocalToWorld(), lo, hi);
            // The base is the centre of the bounds' underside. An unscaled box gets radius 0.65, a
            // little past its half width of 0.5.
            AddShadow({(lo.x + hi.x) * 0.5f, lo.y, (lo.z + hi.z) * 0.5f}, 0.65f * std::max(hi.x - lo.x, hi.z - lo.z), out);
        }
        CollectCharacters(world, dt, out);

        for (SpriteRenderer* s : world.FindAll<SpriteRenderer>()) {
            if (!s->IsVisible() || s->Sprite().empty()) continue;
            if (s->FacesCamera()) {
                const glm::vec3 scale = s->GetTransform().LossyScale();
                // A mirrored object has a negative scale; the absolute value keeps the size
                // positive.
                out.billboards.push_back({s->Sprite(), s->GetTransform().Position(), s->Size() * glm::vec2(std::abs(scale.x), std::abs(scale.y)), s->Color()});
                continue;
            }
            // In the object's own xy plane, stretched as the object is.
            const glm::mat4 m = s->GetTransform().LocalToWorld();
            // The first two matrix columns are the object's x and y axes in the world, their
            // lengths the scale. The lengths go into the size and the directions are passed on as
            // unit vectors.
            const glm::vec3 x{m[0]}, y{m[1]};
            const float sx = glm::length(x), sy = glm::length(y);
            // A sprite squashed flat has no direction to normalise and would divide by zero.
            if (sx <= 1e-6f || sy <= 1e-6f) continue;
            out.billboards.push_back({s->Sprite(), glm::vec3(m[3]), s->Size() * glm::vec2(sx, sy), s->Color(), x / sx, y / sy});
        }
        for (WorldText* t : world.FindAll<WorldText>()) {
            if (!t->IsActiveAndEnabled() || t->Text().empty() || t->Alpha() <= 0.0f) continue;
            const Transform& tr = t->GetTransform();
            // A label seen from behind would read mirrored: draw it from the side the camera is on.
            const glm::vec3 toLabel = tr.Position() - (camera ? camera->GetTransform().Position() : tr.Position() - tr.Forward());
            // With the label at the origin facing +z, a camera at z = -5 gives a positive dot
            // product and keeps Right(); a camera at z = 5 gives a negative one and flips it.
            const glm::vec3 right = glm::dot(toLabel, tr.Forward()) < 0.0f ? -tr.Right() : tr.Right();
            out.labels.push_back({t->Text(), tr.Position(), t->FontSize() * std::abs(tr.LossyScale().y), t->Color(), right, tr.Up(),
                                  AlignOf(t->Alignment())});
        }
        for (ParticleEffect* p : world.FindAll<ParticleEffect>()) {
            if (!p->IsActiveAndEnabled()) continue;
            for (const Particle& q : p->Particles()) out.billboards.push_back({"", q.position, glm::vec2(q.size), q.color});
        }
        for (TrailEffect* t : world.FindAll<TrailEffect>()) {
            // A strip needs two points to have a length.
            if (!t->IsActiveAndEnabled() || t->Points().size() < 2) continue;
            DrawList::Strip strip{{}, t->m_Width, t->m_Color};
            strip.points.reserve(t->Points().size());
            for (const TrailPoint& p : t->Points()) strip.points.push_back(p.position);
            out.strips.push_back(std::move(strip));
        }
    }
    CollectInterface(world, out);
}

void SceneCollector::CollectCharacters(World& world, float dt, DrawList& out) {
    // Holds only the characters met this frame and replaces m_figures at the end. One that is
    // hidden, inactive or gone therefore drops its state, and starts from a fresh figure if it
    // comes back.
    std::map<const SceneObject*, CharacterFigure> seen;
    for (Animator* a : world.FindAll<Animator>()) {
        if (!a->Object().ActiveInHierarchy() || !m_binding.Drives(*a)) continue;
        SceneObject& object = a->Object();
        const MeshRenderer* body = object.GetComponent<MeshRenderer>();
        if (body && !body->IsVisible()) continue;

        CharacterPoseInput in;
        m_binding.Read(*a, in);
        const AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo();
        in.clip = Lower(state.Clip());
        in.phase = state.Phase();

        auto it = m_figures.find(&object);
        // Works on a copy, which goes into `seen` only after Advance has changed it; storing it
        // earlier would lose this frame's progress.
        CharacterFigure figure = it != m_figures.end() ? it->second : CharacterFigure{};
        const CharacterPose pose = figure.Advance(in, dt);
        seen.emplace(&object, figure);

        // A capsule body stands for the figure: feet at its bottom. Otherwise the
        // object's origin is at the feet.
        glm::mat4 feet = object.GetTransform().LocalToWorld();
        // Both shapes are 2 tall around their origin, so their bottom is at local y = -1.
        // Multiplying on the right moves along the object's own axes and scale: a y scale of 1.5
        // lowers the feet by 1.5.
        if (body && (body->Mesh() == platform::PrimitiveMesh::Capsule || body->Mesh() == platform::PrimitiveMesh::Cylinder))
            feet = feet * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -1.0f, 0.0f));
        const glm::vec4 team = body ? BaseColor(*body) : glm::vec4(0.8f, 0.8f, 0.8f, 1.0f);
        // Emit appends a number of parts not known here, so the start is remembered as an index,
        // which stays valid when the vector reallocates.
        const std::size_t firstPart = out.meshes.size();
        CharacterFigure::Emit(pose, feet, team, out);
        // One silhouette in the team colour for the whole figure.
        if (body)
            for (std::size_t i = firstPart; i < out.meshes.size(); ++i) out.meshes[i].occluded = glm::vec4(glm::vec3(team), body->OccludedOpacity());

        const glm::vec3 base = glm::vec3(feet * glm::vec4(0, 0, 0, 1));
        // The length of the x column is the object's x scale, so the shadow grows with the
        // character.
        const float width = glm::length(glm::vec3(feet[0]));
        AddShadow(base, 0.6f * width, out);
    }
    m_figures = std::move(seen);
}

void SceneCollector::AddShadow(const glm::vec3& base, float radius, DrawList& out) const {
    // The highest flat top under the caster's base (a little tolerance for resting
    // contact); nothing below means nothing to fall on.
    const Ground* best = nullptr;
    for (const Ground& g : m_ground) {
        // The footprint's second component is z, hence the comparison of base.z with min.y and
        // max.y.
        if (base.x < g.min.x || base.x > g.max.x || base.z < g.min.y || base.z > g.max.y) continue;
        if (g.top > base.y + 0.1f) continue;
        if (!best || g.top > best->top) best = &g;
    }
    if (!best) return;
    const float height = std::max(0.0f, base.y - best->top);
    // Higher casters get a wider, fainter shadow. At height 2 the radius grows by 1.3 and the
    // opacity is 0.25; from height 3 up the fade stays at 0.25, so the opacity never drops below
    // 0.125.
    const float fade = std::clamp(1.0f - height / 4.0f, 0.25f, 1.0f);
    out.shadows.push_back({{base.x, best->top, base.z}, radius * (1.0f + 0.15f * height), 0.5f * fade});
}

void SceneCollector::CollectInterface(World& world, DrawList& out) {
    std::vector<Canvas*> canvases;
    // Only root canvases are starting points. A nested one is reached through its parents'
    // children, and listing it as well would add its items twice.
    for (Canvas* c : world.FindAll<Canvas>())
        if (c->IsActiveAndEnabled() && Canvas::RootOf(c->Object()) == c) canvases.push_back(c);
    // Stable, so canvases with equal sorting order keep the order in which the world returned
    // them.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });

    // Depth first: an object's items come before those of its children. An inactive object ends
    // its whole branch, while one without a RectTransform adds nothing itself but still has its
    // children visited. The lambda receives itself as `self` because it cannot refer to itself by
    // name.
    auto visit = [&](auto&& self, const SceneObject& object) -> void {
        if (!object.ActiveSelf() || object.IsDestroyed()) return;
        if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
            if (const Image* image = object.GetComponent<Image>(); image && image->IsActiveAndEnabled()) {
                DrawList::UiItem item;
                const ScreenRect r = rect->ScreenRectangle();
                item.SetRect(r.min, r.max);
                glm::vec2 c[4];
                rect->ScreenCorners(c);  // bottom-left, top-left, top-right, bottom-right
                // The source runs bottom-left, top-left, top-right, bottom-right; the item runs
                // bottom-left, bottom-right, top-right, top-left, so the second and fourth swap
                // places.
                item.corners[0] = c[0];
                item.corners[1] = c[3];
                item.corners[2] = c[2];
                item.corners[3] = c[1];
                item.sprite = image->Sprite();
                item.color = image->Color();
                if (const Button* b = object.GetComponent<Button>(); b && b->IsActiveAndEnabled()) {
                    // Not being interactable wins over being pressed. Tints multiply the image's
                    // own colour: an alpha of 0.8 becomes 0.4 on a disabled button.
                    if (!b->Interactable()) item.color *= glm::vec4(0.78f, 0.78f, 0.78f, 0.5f);
                    else if (b->IsPressed()) item.color *= glm::vec4(0.78f, 0.78f, 0.78f, 1.0f);
                }
                switch (image->FillMethod()) {
                case ImageFillMethod::None: item.fillAmount = 1.0f; break;
                case ImageFillMethod::Horizontal: item.fill = DrawList::UiItem::Fill::Horizontal; item.fillAmount = image->FillAmount(); break;
                case ImageFillMethod::Vertical: item.fill = DrawList::UiItem::Fill::Vertical; item.fillAmount = image->FillAmount(); break;
                case ImageFillMethod::Radial360:
                    item.fill = DrawList::UiItem::Fill::Radial;
                    item.fillAmount = image->FillAmount();
                    item.clockwise = image->m_FillClockwise;
                    break;
                }
                // Tested after the button tint; fully transparent images are dropped, but their
                // children are still visited.
                if (item.color.a > 0.0f) out.ui.push_back(std::move(item));
            }
            // Text on the same object follows its image in the list.
            if (const TextLabel* text = object.GetComponent<TextLabel>(); text && text->IsActiveAndEnabled() && !text->Text().empty()) {
                DrawList::UiItem item;
                item.kind = DrawList::UiItem::Kind::Text;
                const ScreenRect r = rect->ScreenRectangle();
                item.SetRect(r.min, r.max);
                item.text = text->Text();
                item.color = text->Color();
                item.fontSize = text->FontSize() * rect->ScreenScale().y;
                item.align = AlignOf(text->Alignment());
                if (item.color.a > 0.0f) out.ui.push_back(std::move(item));
            }
        }
        for (const SceneObject* child : object.Children()) self(self, *child);
    };
    for (Canvas* c : canvases) visit(visit, c->Object());
}

}  // namespace platform
