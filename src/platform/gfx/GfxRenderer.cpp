#include "platform/gfx/GfxRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <cstddef>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/gfx/FontAtlas.h"
#include "platform/gfx/GlApi.h"
#include "platform/gfx/ShaderProgram.h"

namespace platform {
using namespace gl;
namespace {

// One directional light plus an ambient term that is a little brighter from above, so
// faces turned away from the sun still read their shape. Lit per vertex: the shapes are
// boxes and smooth lathes whose light hardly changes across a face, and on a software
// renderer every instruction left out of the fragment shader is paid back per pixel.
const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in mat4 i_model;
layout(location = 6) in mat3 i_normalMatrix;
layout(location = 9) in vec4 i_color;
uniform mat4 u_viewProjection;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 v_color;
void main() {
    vec3 n = normalize(i_normalMatrix * a_normal);
    float diffuse = max(dot(n, -u_lightDirection), 0.0);
    vec3 ambient = u_ambient * (0.8 + 0.2 * n.y);
    v_color = vec4(i_color.rgb * (ambient + u_lightColor * diffuse), i_color.a);
    gl_Position = u_viewProjection * (i_model * vec4(a_position, 1.0));
}
)";

const char* kLitFragment = R"(#version 300 es
precision mediump float;
in vec4 v_color;
out vec4 o_color;
void main() {
    o_color = v_color;
}
)";

const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// Mode 0: colour texture; mode 1: coverage in the red channel (the font atlas).
const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_mode;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    if (u_mode == 1) t = vec4(1.0, 1.0, 1.0, t.r);
    o_color = t * v_color;
}
)";

struct FlatVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
};

// What differs between two copies of one shape: read per instance, so every copy of a
// shape in a pass is one draw.
struct MeshInstance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
};
static_assert(sizeof(MeshInstance) == 29 * sizeof(float), "instance attributes are read tightly packed");
constexpr GLuint kInstanceLocation = 2;  // model: 2-5, normal matrix: 6-8, colour: 9

// Radius of the ball around a shape's centre that holds all of it.
float BoundingRadius(PrimitiveShape shape) {
    switch (shape) {
    case PrimitiveShape::Box: return 0.8661f;
    case PrimitiveShape::Sphere: return 0.5f;
    case PrimitiveShape::Capsule:
    case PrimitiveShape::Cylinder: return 1.1181f;
    case PrimitiveShape::Cone:
    case PrimitiveShape::Quad: return 0.7072f;
    case PrimitiveShape::Plane: return 7.0711f;
    case PrimitiveShape::Count: break;
    }
    return 1.0f;
}

// The six planes of the view's frustum (inside: dot(plane, point) + w >= 0), normalised.
struct Frustum {
    glm::vec4 planes[6];
    explicit Frustum(const glm::mat4& vp) {
        const glm::mat4 t = glm::transpose(vp);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = t[3] + t[i];
            planes[2 * i + 1] = t[3] - t[i];
        }
        for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
    }
    // Whether a ball may show: false only when it lies wholly outside one plane.
    bool Sees(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// Shapes that enclose their inside: only their faces turned to the camera can show.
bool Closed(PrimitiveShape shape) { return shape != PrimitiveShape::Plane && shape != PrimitiveShape::Quad; }

GLuint MakeTexture(int w, int h, GLenum format, const void* pixels, bool smooth, bool mipmaps = false) {
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == GL_RED ? GL_R8 : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return tex;
}

// A round spot, opaque in the middle and fading to nothing at the rim.
std::vector<std::uint8_t> SoftDisc(int size, float hardness) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 255);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            float a = std::clamp((1.0f - r) / (1.0f - hardness), 0.0f, 1.0f);
            a = a * a * (3.0f - 2.0f * a);
            rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3] = static_cast<std::uint8_t>(a * 255.0f);
        }
    return rgba;
}

constexpr int kSpriteSize = 128;
}  // namespace

struct GfxRenderer::Impl {
    ShaderProgram lit, flat;
    int litViewProjection = -1, litLight = -1, litLightColor = -1, litAmbient = -1;
    int flatViewProjection = -1, flatMode = -1, flatTexture = -1;
    // Every shape cut finely and coarsely.
    GpuMesh meshes[2][static_cast<int>(PrimitiveShape::Count)];
    float viewportHeight = 1.0f;
    GLuint flatVao = 0, flatVbo = 0;
    std::size_t flatCapacity = 0;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    GLuint white = 0, disc = 0, blob = 0, font = 0;
    std::map<std::string, GLuint> sprites;
    FontAtlas atlas;
    SpriteRaster raster;
    int drawCalls = 0;
    bool timing = false;
    std::vector<PassTime> passTimes;
    std::chrono::steady_clock::time_point passStart;

    void StartTiming() {
        passTimes.clear();
        if (!timing) return;
        glFinish();
        passStart = std::chrono::steady_clock::now();
    }
    void EndPass(const char* name) {
        if (!timing) return;
        glFinish();
        const auto now = std::chrono::steady_clock::now();
        passTimes.push_back({name, std::chrono::duration<double, std::milli>(now - passStart).count()});
        passStart = now;
    }

    // The batch of flat triangles waiting for one texture.
    std::vector<FlatVertex> batch;
    GLuint batchTexture = 0;
    int batchMode = 0;

    ~Impl() {
        for (auto& byShape : meshes)
            for (GpuMesh& m : byShape) {
                if (m.vao) glDeleteVertexArrays(1, &m.vao);
                if (m.vbo) glDeleteBuffers(1, &m.vbo);
                if (m.ibo) glDeleteBuffers(1, &m.ibo);
            }
        if (flatVao) glDeleteVertexArrays(1, &flatVao);
        if (flatVbo) glDeleteBuffers(1, &flatVbo);
        if (instanceVbo) glDeleteBuffers(1, &instanceVbo);
        for (GLuint t : {white, disc, blob, font})
            if (t) glDeleteTextures(1, &t);
        for (auto& [name, t] : sprites) glDeleteTextures(1, &t);
    }

    GLuint Sprite(const std::string& name) {
        if (name.empty()) return disc;
        auto it = sprites.find(name);
        if (it != sprites.end()) return it->second;
        std::vector<std::uint8_t> rgba;
        GLuint tex = white;
        if (raster && raster(name, kSpriteSize, rgba) && rgba.size() >= static_cast<std::size_t>(kSpriteSize) * kSpriteSize * 4)
            tex = MakeTexture(kSpriteSize, kSpriteSize, GL_RGBA, rgba.data(), true, true);
        else
            Log::Warning("renderer: no sprite named \"" + name + "\"; drawing a plain square");
        sprites.emplace(name, tex);
        return tex;
    }

    void Flush() {
        if (batch.empty()) return;
        glBindVertexArray(flatVao);
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
        const std::size_t bytes = batch.size() * sizeof(FlatVertex);
        if (bytes > flatCapacity) {
            flatCapacity = std::max(bytes, flatCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flatCapacity), nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.data());
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batchTexture);
        glUniform1i(flatMode, batchMode);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        ++drawCalls;
        batch.clear();
    }
    void Use(GLuint texture, int mode) {
        if (texture != batchTexture || mode != batchMode) {
            Flush();
            batchTexture = texture;
            batchMode = mode;
        }
    }
    void Tri(const FlatVertex& a, const FlatVertex& b, const FlatVertex& c) { batch.insert(batch.end(), {a, b, c}); }
    // Corners in order bottom-left, bottom-right, top-right, top-left.
    void Quad(const glm::vec3 p[4], const glm::vec2 uv[4], const glm::vec4& c0, const glm::vec4& c1) {
        Tri({p[0], uv[0], c0}, {p[1], uv[1], c0}, {p[2], uv[2], c1});
        Tri({p[0], uv[0], c0}, {p[2], uv[2], c1}, {p[3], uv[3], c1});
    }
    void Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color, float z = 0.0f) {
        const glm::vec3 p[4] = {{min.x, min.y, z}, {max.x, min.y, z}, {max.x, max.y, z}, {min.x, max.y, z}};
        const glm::vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMax.x, uvMin.y}, {uvMax.x, uvMax.y}, {uvMin.x, uvMax.y}};
        Quad(p, uv, color, color);
    }

    void Begin2D(const glm::mat4& viewProjection) {
        flat.Use();
        glUniformMatrix4fv(flatViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform1i(flatTexture, 0);
        batchTexture = 0;
        batchMode = -1;
    }

    struct Order {
        float depth;
        float radius;  // of the ball around the mesh
        int index;
    };
    std::vector<Order> order;
    // Instances of one shape drawn by one call, and whether the model mirrors them.
    struct Run {
        PrimitiveShape shape;
        bool coarse;
        bool mirrored;
        int first, count;
    };
    std::vector<Run> runs;
    std::vector<MeshInstance> instances;
    std::vector<int> runOf;

    /// Which meshes a pass draws, and how.
    enum class Pass {
        Opaque,       // opaque meshes without a silhouette
        Transparent,  // see-through meshes
        Silhouette,   // flat silhouettes of the meshes that have one (the caller sets the depth test)
        Silhouetted,  // the opaque meshes that have a silhouette, drawn as usual
    };

    void DrawMeshes(const DrawList& list, Pass pass) {
        const glm::mat4 vp = list.view.projection * list.view.view;
        // Opaque meshes go nearest first, so the depth test throws away the hidden pixels
        // of what comes later before they are shaded.
        // Meshes wholly outside the view are left out before the driver transforms them.
        const Frustum frustum(vp);
        order.clear();
        for (std::size_t i = 0; i < list.meshes.size(); ++i) {
            const DrawList::Mesh& m = list.meshes[i];
            if ((m.color.a < 0.999f) != (pass == Pass::Transparent) || m.color.a <= 0.0f) continue;
            const bool silhouetted = m.occluded.a > 0.0f;
            if ((pass == Pass::Opaque && silhouetted) || (pass >= Pass::Silhouette && !silhouetted)) continue;
            const float scale = std::max({glm::length(glm::vec3(m.model[0])), glm::length(glm::vec3(m.model[1])), glm::length(glm::vec3(m.model[2]))});
            const float radius = BoundingRadius(m.shape) * scale;
            if (!frustum.Sees(glm::vec3(m.model[3]), radius)) continue;
            const glm::vec4 eye = list.view.view * m.model[3];
            order.push_back({-eye.z, radius, static_cast<int>(i)});
        }
        if (order.empty()) return;
        if (pass != Pass::Transparent)
            std::sort(order.begin(), order.end(), [](const Order& a, const Order& b) { return a.depth < b.depth; });

        // Opaque passes gather every copy of a shape into one draw, the shapes in the order
        // of their nearest copy and the copies nearest first. Blended passes keep their
        // order exactly: a draw per run of one shape.
        // Pixels a unit spans at unit distance in a perspective view (0: all is drawn finely).
        const float projectionScale = list.view.projection[2][3] != 0.0f ? std::abs(list.view.projection[1][1]) * 0.5f * viewportHeight : 0.0f;
        const bool blended = pass == Pass::Transparent || pass == Pass::Silhouette;
        const bool cull = pass != Pass::Transparent;
        runs.clear();
        runOf.assign(order.size(), 0);
        for (std::size_t k = 0; k < order.size(); ++k) {
            const DrawList::Mesh& m = list.meshes[static_cast<std::size_t>(order[k].index)];
            const bool mirrored = glm::determinant(glm::mat3(m.model)) < 0.0f;
            // A round shape whose ball spans fewer pixels than this is drawn coarsely: its
            // outline then strays from the fine one by less than half a pixel.
            constexpr float kCoarseBelowPixels = 14.0f;
            const float pixels = projectionScale > 0.0f && order[k].depth > 0.0f ? order[k].radius * projectionScale / order[k].depth : 1e9f;
            const bool coarse = pixels < kCoarseBelowPixels;
            auto same = [&](const Run& r) { return r.shape == m.shape && r.coarse == coarse && r.mirrored == mirrored; };
            int run = -1;
            if (blended) {
                if (!runs.empty() && same(runs.back())) run = static_cast<int>(runs.size()) - 1;
            } else {
                for (std::size_t r = 0; r < runs.size(); ++r)
                    if (same(runs[r])) run = static_cast<int>(r);
            }
            if (run < 0) {
                runs.push_back({m.shape, coarse, mirrored, 0, 0});
                run = static_cast<int>(runs.size()) - 1;
            }
            ++runs[static_cast<std::size_t>(run)].count;
            runOf[k] = run;
        }
        int first = 0;
        for (Run& r : runs) {
            r.first = first;
            first += r.count;
            r.count = 0;
        }
        instances.resize(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            const DrawList::Mesh& m = list.meshes[static_cast<std::size_t>(order[k].index)];
            Run& r = runs[static_cast<std::size_t>(runOf[k])];
            MeshInstance& inst = instances[static_cast<std::size_t>(r.first + r.count++)];
            inst.model = m.model;
            inst.normal = glm::inverseTranspose(glm::mat3(m.model));
            if (pass == Pass::Silhouette) {
                // Only the faces turned to the camera are drawn: blended once where its
                // near and far sides used to be blended each, at the strength of the two.
                const float a = std::clamp(m.occluded.a, 0.0f, 1.0f);
                inst.color = glm::vec4(glm::vec3(m.occluded), Closed(m.shape) ? 1.0f - (1.0f - a) * (1.0f - a) : a);
            } else {
                inst.color = m.color;
            }
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const std::size_t bytes = instances.size() * sizeof(MeshInstance);
        if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
        // A fresh store each pass: the driver need not wait for the draws that read the last one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

        lit.Use();
        glUniformMatrix4fv(litViewProjection, 1, GL_FALSE, glm::value_ptr(vp));
        glUniform3fv(litLight, 1, glm::value_ptr(glm::normalize(list.view.lightDirection)));
        glUniform3fv(litLightColor, 1, glm::value_ptr(list.view.lightColor));
        glUniform3fv(litAmbient, 1, glm::value_ptr(list.view.ambient));
        // Which winding faces the camera: the view and projection may mirror the world
        // (ours is left-handed), and so may a model with a negative scale.
        const bool viewMirrors = glm::determinant(vp) > 0.0f;
        for (const Run& r : runs) {
            const GpuMesh& g = meshes[r.coarse ? 1 : 0][static_cast<int>(r.shape)];
            // A closed shape's faces turned away lie behind its faces turned to the camera:
            // leaving them out halves what is rasterised. See-through meshes show their far
            // side, and the plane and the quad are seen from both sides, so those keep theirs.
            if (cull && Closed(r.shape)) {
                glEnable(GL_CULL_FACE);
                glFrontFace(viewMirrors != r.mirrored ? GL_CW : GL_CCW);
            } else {
                glDisable(GL_CULL_FACE);
            }
            glBindVertexArray(g.vao);
            const std::size_t base = static_cast<std::size_t>(r.first) * sizeof(MeshInstance);
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(kInstanceLocation + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + c * sizeof(glm::vec4)));
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(kInstanceLocation + 4 + c, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      reinterpret_cast<void*>(base + offsetof(MeshInstance, normal) + c * sizeof(glm::vec3)));
            glVertexAttribPointer(kInstanceLocation + 7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
            glDrawElementsInstanced(GL_TRIANGLES, g.count, GL_UNSIGNED_SHORT, nullptr, r.count);
            ++drawCalls;
        }
        glDisable(GL_CULL_FACE);
    }

    void DrawLabel(const DrawList::Label& l, const glm::vec3& cameraRight, const glm::vec3& cameraUp) {
        const bool facesCamera = glm::dot(l.right, l.right) < 1e-8f || glm::dot(l.up, l.up) < 1e-8f;
        const glm::vec3 right = facesCamera ? cameraRight : glm::normalize(l.right);
        const glm::vec3 up = facesCamera ? cameraUp : glm::normalize(l.up);
        std::vector<GlyphQuad> quads;
        const float bake = 64.0f;
        const glm::vec2 size = atlas.Layout(l.text, bake, l.align.x, quads);
        const float k = l.height / atlas.LineHeight(bake);
        Use(font, 1);
        for (const GlyphQuad& q : quads) {
            auto at = [&](float x, float y) {
                return l.position + right * ((x - size.x * l.align.x) * k) + up * ((y + size.y * (1.0f - l.align.y)) * k);
            };
            const glm::vec3 p[4] = {at(q.min.x, q.min.y), at(q.max.x, q.min.y), at(q.max.x, q.max.y), at(q.min.x, q.max.y)};
            const glm::vec2 uv[4] = {{q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}, {q.uvMin.x, q.uvMax.y}};
            Quad(p, uv, l.color, l.color);
        }
    }

    void DrawStrip(const DrawList::Strip& s, const glm::vec3& eye) {
        if (s.points.size() < 2) return;
        Use(white, 0);
        const std::size_t n = s.points.size();
        auto side = [&](std::size_t i) {
            const glm::vec3 a = s.points[i == 0 ? 0 : i - 1], b = s.points[i + 1 < n ? i + 1 : n - 1];
            glm::vec3 dir = b - a;
            glm::vec3 toEye = eye - s.points[i];
            glm::vec3 sd = glm::cross(dir, toEye);
            const float len = glm::length(sd);
            return len > 1e-6f ? sd / len * (s.width * 0.5f) : glm::vec3(0.0f);
        };
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float t0 = static_cast<float>(i) / static_cast<float>(n - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            const glm::vec3 s0 = side(i) * t0, s1 = side(i + 1) * t1;
            const glm::vec3 p[4] = {s.points[i] - s0, s.points[i] + s0, s.points[i + 1] + s1, s.points[i + 1] - s1};
            const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            Quad(p, uv, glm::vec4(glm::vec3(s.color), s.color.a * t0), glm::vec4(glm::vec3(s.color), s.color.a * t1));
        }
    }

    void DrawUiImage(const DrawList::UiItem& item) {
        Use(item.sprite.empty() ? white : Sprite(item.sprite), 0);
        const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
        if (fill <= 0.0f) return;
        // Points of the element by their fraction of its width and height, so a turned
        // element fills along its own sides.
        const glm::vec2* c = item.corners;
        auto vert = [&](float u, float v) {
            const glm::vec2 p = glm::mix(glm::mix(c[0], c[1], u), glm::mix(c[3], c[2], u), v);
            return FlatVertex{{p, 0.0f}, {u, 1.0f - v}, item.color};
        };
        auto part = [&](float u0, float v0, float u1, float v1) {
            const FlatVertex a = vert(u0, v0), b = vert(u1, v0), d = vert(u1, v1), e = vert(u0, v1);
            Tri(a, b, d);
            Tri(a, d, e);
        };
        using Fill = DrawList::UiItem::Fill;
        if (fill >= 1.0f || item.fill == Fill::Horizontal) {
            part(0, 0, item.fill == Fill::Horizontal ? fill : 1.0f, 1);
        } else if (item.fill == Fill::Vertical) {
            part(0, 0, 1, fill);
        } else {
            // Radial: a fan clockwise from twelve o'clock out to the element's edge.
            auto rim = [&](float angle) {
                glm::vec2 d{std::sin(angle), std::cos(angle)};
                d /= std::max(std::abs(d.x), std::abs(d.y));
                return vert((d.x + 1.0f) * 0.5f, (d.y + 1.0f) * 0.5f);
            };
            const int steps = std::max(2, static_cast<int>(48 * fill));
            const float total = glm::two_pi<float>() * fill * (item.clockwise ? 1.0f : -1.0f);
            const FlatVertex centre = vert(0.5f, 0.5f);
            for (int i = 0; i < steps; ++i)
                Tri(centre, rim(total * static_cast<float>(i) / steps), rim(total * static_cast<float>(i + 1) / steps));
        }
    }

    void DrawUiText(const DrawList::UiItem& item) {
        std::vector<GlyphQuad> quads;
        const glm::vec2 size = atlas.Layout(item.text, item.fontSize, item.align.x, quads);
        const glm::vec2 box = item.max - item.min;
        const glm::vec2 topLeft{item.min.x + (box.x - size.x) * item.align.x, item.max.y - (box.y - size.y) * (1.0f - item.align.y)};
        Use(font, 1);
        for (const GlyphQuad& q : quads)
            Rect(topLeft + q.min, topLeft + q.max, q.uvMin, q.uvMax, item.color);
    }
};

GfxRenderer::GfxRenderer() : m_impl(std::make_unique<Impl>()) {}
GfxRenderer::~GfxRenderer() = default;

const FontAtlas& GfxRenderer::Font() const { return m_impl->atlas; }
int GfxRenderer::DrawCalls() const { return m_impl->drawCalls; }
void GfxRenderer::SetPassTiming(bool on) { m_impl->timing = on; }
const std::vector<GfxRenderer::PassTime>& GfxRenderer::PassTimes() const { return m_impl->passTimes; }
void GfxRenderer::SetSpriteRaster(SpriteRaster raster) {
    m_impl->raster = std::move(raster);
    for (auto& [name, t] : m_impl->sprites)
        if (t != m_impl->white) glDeleteTextures(1, &t);
    m_impl->sprites.clear();
}

bool GfxRenderer::Init(std::string& error) {
    Impl& m = *m_impl;
    if (!m.lit.Build(kLitVertex, kLitFragment, error) || !m.flat.Build(kFlatVertex, kFlatFragment, error)) return false;
    m.litViewProjection = m.lit.Uniform("u_viewProjection");
    m.litLight = m.lit.Uniform("u_lightDirection");
    m.litLightColor = m.lit.Uniform("u_lightColor");
    m.litAmbient = m.lit.Uniform("u_ambient");
    m.flatViewProjection = m.flat.Uniform("u_viewProjection");
    m.flatMode = m.flat.Uniform("u_mode");
    m.flatTexture = m.flat.Uniform("u_texture");

    glGenBuffers(1, &m.instanceVbo);
    constexpr int kShapes = static_cast<int>(PrimitiveShape::Count);
    for (int k = 0; k < 2 * kShapes; ++k) {
        const int d = k / kShapes, s = k % kShapes;
        const PrimitiveGeometry mesh = PrimitiveGeometry::Build(static_cast<PrimitiveShape>(s), d ? MeshDetail::Coarse : MeshDetail::Full);
        GpuMesh& g = m.meshes[d][s];
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glGenBuffers(1, &g.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(PrimitiveGeometry::Vertex)), mesh.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint16_t)), mesh.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveGeometry::Vertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(PrimitiveGeometry::Vertex), reinterpret_cast<void*>(sizeof(glm::vec3)));
        // The instance attributes read the shared instance buffer; each draw points them at its copies.
        glBindBuffer(GL_ARRAY_BUFFER, m.instanceVbo);
        for (GLuint a = kInstanceLocation; a < kInstanceLocation + 8; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        g.count = static_cast<GLsizei>(mesh.indices.size());
    }
    glGenVertexArrays(1, &m.flatVao);
    glBindVertexArray(m.flatVao);
    glGenBuffers(1, &m.flatVbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.flatVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, color)));
    glBindVertexArray(0);

    const std::uint8_t whitePixel[4] = {255, 255, 255, 255};
    m.white = MakeTexture(1, 1, GL_RGBA, whitePixel, false);
    const auto disc = SoftDisc(64, 0.55f);
    m.disc = MakeTexture(64, 64, GL_RGBA, disc.data(), true);
    const auto blob = SoftDisc(64, 0.0f);
    m.blob = MakeTexture(64, 64, GL_RGBA, blob.data(), true);
    if (!m.atlas.Load(FontAtlas::DefaultPath(), error)) return false;
    m.font = MakeTexture(m.atlas.AtlasWidth(), m.atlas.AtlasHeight(), GL_RED, m.atlas.Alpha().data(), true, true);
    return true;
}

void GfxRenderer::Render(const DrawList& list, int width, int height) {
    Impl& m = *m_impl;
    m.drawCalls = 0;
    m.viewportHeight = static_cast<float>(height);
    m.StartTiming();
    const glm::vec4& c = list.view.clearColor;
    glViewport(0, 0, width, height);
    glClearColor(c.r, c.g, c.b, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Culling is set per draw of meshes; flat triangles are drawn from both sides.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    m.EndPass("clear");

    // 1. Opaque lit meshes. A mesh with a silhouette comes after the others: where they
    // hide it, its silhouette is blended over them; then it is drawn where it shows.
    m.DrawMeshes(list, Impl::Pass::Opaque);
    m.EndPass("opaque");
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_GREATER);
    m.DrawMeshes(list, Impl::Pass::Silhouette);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    m.DrawMeshes(list, Impl::Pass::Silhouetted);
    m.EndPass("silhouette");

    // 2. Blob shadows on the ground, then see-through meshes, sprites, labels, trails.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const glm::mat4 vp = list.view.projection * list.view.view;
    m.Begin2D(vp);
    m.Use(m.blob, 0);
    // Each shadow is an octagon just around its disc rather than a square: the corners
    // the disc fades out of are a sixth of the square's blended pixels.
    constexpr int kShadowSides = 8;
    const float rim = 1.0f / std::cos(glm::pi<float>() / kShadowSides);
    for (const DrawList::Shadow& s : list.shadows) {
        const glm::vec3 o = s.center + glm::vec3(0.0f, 0.02f, 0.0f);
        const glm::vec4 col{0.0f, 0.0f, 0.0f, std::clamp(s.strength, 0.0f, 1.0f)};
        FlatVertex corner[kShadowSides];
        for (int k = 0; k < kShadowSides; ++k) {
            const float a = glm::two_pi<float>() * (static_cast<float>(k) + 0.5f) / kShadowSides;
            const glm::vec2 d = glm::vec2(std::cos(a), std::sin(a)) * rim;
            corner[k] = {o + glm::vec3(d.x, 0.0f, d.y) * s.radius, glm::vec2(0.5f) + d * 0.5f, col};
        }
        for (int k = 1; k + 1 < kShadowSides; ++k) m.Tri(corner[0], corner[k], corner[k + 1]);
    }
    m.Flush();
    m.EndPass("shadows");
    m.DrawMeshes(list, Impl::Pass::Transparent);
    m.EndPass("transparent");

    m.Begin2D(vp);
    const glm::mat4& v = list.view.view;
    const glm::vec3 right{v[0][0], v[1][0], v[2][0]};
    const glm::vec3 up{v[0][1], v[1][1], v[2][1]};
    for (const DrawList::Strip& s : list.strips) m.DrawStrip(s, list.view.position);
    // Sprites lying on the floor first, the lowest first: everything else stands over them.
    // Then the rest farthest first, so a nearer sprite is blended over a farther one.
    m.order.clear();
    for (std::size_t i = 0; i < list.billboards.size(); ++i) {
        const DrawList::Billboard& b = list.billboards[i];
        const glm::vec3 normal = glm::cross(b.right, b.up);
        const bool lying = std::abs(normal.y) > 0.9f;
        const float depth = -(list.view.view * glm::vec4(b.position, 1.0f)).z;
        m.order.push_back({lying ? -1e9f + b.position.y : -depth, 0.0f, static_cast<int>(i)});
    }
    std::stable_sort(m.order.begin(), m.order.end(), [](const Impl::Order& a, const Impl::Order& b) { return a.depth < b.depth; });
    for (const Impl::Order& o : m.order) {
        const DrawList::Billboard& b = list.billboards[static_cast<std::size_t>(o.index)];
        m.Use(m.Sprite(b.sprite), 0);
        const bool facesCamera = glm::dot(b.right, b.right) < 1e-8f || glm::dot(b.up, b.up) < 1e-8f;
        const glm::vec3 rx = (facesCamera ? right : b.right) * (b.size.x * 0.5f), uy = (facesCamera ? up : b.up) * (b.size.y * 0.5f);
        const glm::vec3 p[4] = {b.position - rx - uy, b.position + rx - uy, b.position + rx + uy, b.position - rx + uy};
        const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        m.Quad(p, uv, b.color, b.color);
    }
    for (const DrawList::Label& l : list.labels) m.DrawLabel(l, right, up);
    m.Flush();
    m.EndPass("sprites+labels");

    // 3. The interface, in pixels with the origin at the bottom left.
    glDisable(GL_DEPTH_TEST);
    m.Begin2D(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
    for (const DrawList::UiItem& item : list.ui) {
        if (item.kind == DrawList::UiItem::Kind::Image) m.DrawUiImage(item);
        else m.DrawUiText(item);
    }
    m.Flush();
    m.EndPass("interface");
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

}  // namespace platform
