#include "platform/gfx/PrimitiveGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <glm/gtc/constants.hpp>

namespace platform {
namespace {
using Mesh = PrimitiveGeometry;

std::uint16_t Add(Mesh& m, glm::vec3 p, glm::vec3 n) {
    m.vertices.push_back({p, glm::normalize(n)});
    return static_cast<std::uint16_t>(m.vertices.size() - 1);
}

void Tri(Mesh& m, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A square face centred at `c` with normal `n`, spanned by `u` and `v` (half extents).
// Wound counter-clockwise seen from the side `n` points to, whichever way `u` and `v` turn.
void Face(Mesh& m, glm::vec3 c, glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    if (glm::dot(glm::cross(u, v), n) < 0.0f) std::swap(u, v);
    const auto a = Add(m, c - u - v, n), b = Add(m, c + u - v, n), d = Add(m, c + u + v, n), e = Add(m, c - u + v, n);
    Tri(m, a, b, d);
    Tri(m, a, d, e);
}

// A lathe around y: rings of (radius, y) profile points with their (radial, y) normals.
void Lathe(Mesh& m, const std::vector<glm::vec4>& profile, const std::vector<glm::vec2>& normals, int segments) {
    const auto base = static_cast<std::uint16_t>(m.vertices.size());
    for (std::size_t r = 0; r < profile.size(); ++r) {
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            const glm::vec3 p{profile[r].x * ca, profile[r].y, profile[r].x * sa};
            const glm::vec3 n{normals[r].x * ca, normals[r].y, normals[r].x * sa};
            Add(m, p, n);
        }
    }
    const int stride = segments + 1;
    for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<std::uint16_t>(base + r * stride + s);
            const auto i1 = static_cast<std::uint16_t>(i0 + 1);
            const auto j0 = static_cast<std::uint16_t>(i0 + stride);
            const auto j1 = static_cast<std::uint16_t>(j0 + 1);
            Tri(m, i0, j0, i1);
            Tri(m, i1, j0, j1);
        }
    }
}

// Sphere-like profile: a half circle of radius r centred at yc, from angle a0 to a1
// (radians from the south pole).
void Arc(std::vector<glm::vec4>& prof, std::vector<glm::vec2>& norm, float r, float yc, float a0, float a1, int steps) {
    for (int i = 0; i <= steps; ++i) {
        const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
        const float s = std::sin(a), c = -std::cos(a);
        prof.push_back({r * s, yc + r * c, 0.0f, 0.0f});
        norm.push_back({s, c});
    }
}

void Disc(Mesh& m, float y, float r, float ny, int segments) {
    const auto centre = Add(m, {0, y, 0}, {0, ny, 0});
    const auto first = static_cast<std::uint16_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        Add(m, {r * std::cos(a), y, r * std::sin(a)}, {0, ny, 0});
    }
    // The rim runs clockwise seen from above: a disc facing up takes it the other way round.
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint16_t>(first + s), b = static_cast<std::uint16_t>(first + s + 1);
        if (ny > 0.0f) Tri(m, centre, b, a);
        else Tri(m, centre, a, b);
    }
}

}  // namespace

PrimitiveGeometry PrimitiveGeometry::Build(PrimitiveShape shape, MeshDetail detail) {
    // Round shapes that cover a few pixels need fewer corners: cut in twelfths a circle
    // strays from the true one by a thirtieth of its radius.
    const bool coarse = detail == MeshDetail::Coarse;
    const int segments = coarse ? 12 : 20;
    const int rings = coarse ? 8 : 14;
    Mesh m;
    const float pi = glm::pi<float>();
    switch (shape) {
    case PrimitiveShape::Box:
        for (int axis = 0; axis < 3; ++axis)
            for (float sign : {1.0f, -1.0f}) {
                glm::vec3 n(0.0f), u(0.0f), v(0.0f);
                n[axis] = sign;
                u[(axis + 1) % 3] = 0.5f;
                v[(axis + 2) % 3] = 0.5f;
                Face(m, n * 0.5f, n, u, v);
            }
        break;
    case PrimitiveShape::Sphere: {
        std::vector<glm::vec4> p;
        std::vector<glm::vec2> n;
        Arc(p, n, 0.5f, 0.0f, 0.0f, pi, rings);
        Lathe(m, p, n, segments);
        break;
    }
    case PrimitiveShape::Capsule: {
        std::vector<glm::vec4> p;
        std::vector<glm::vec2> n;
        Arc(p, n, 0.5f, -0.5f, 0.0f, pi * 0.5f, rings / 2);
        Arc(p, n, 0.5f, 0.5f, pi * 0.5f, pi, rings / 2);
        Lathe(m, p, n, segments);
        break;
    }
    case PrimitiveShape::Cylinder: {
        Lathe(m, {{0.5f, -1.0f, 0, 0}, {0.5f, 1.0f, 0, 0}}, {{1, 0}, {1, 0}}, segments);
        Disc(m, 1.0f, 0.5f, 1.0f, segments);
        Disc(m, -1.0f, 0.5f, -1.0f, segments);
        break;
    }
    case PrimitiveShape::Cone: {
        // Slant normal of a cone 1 tall with base radius 0.5.
        const glm::vec2 slant = glm::normalize(glm::vec2(1.0f, 0.5f));
        Lathe(m, {{0.5f, -0.5f, 0, 0}, {0.0f, 0.5f, 0, 0}}, {slant, slant}, segments);
        Disc(m, -0.5f, 0.5f, -1.0f, segments);
        break;
    }
    case PrimitiveShape::Plane: {
        Face(m, {0, 0, 0}, {0, 1, 0}, {0, 0, 5}, {5, 0, 0});
        break;
    }
    case PrimitiveShape::Quad:
        Face(m, {0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0});
        break;
    case PrimitiveShape::Count: break;
    }
    return m;
}

void PrimitiveGeometry::Bounds(glm::vec3& min, glm::vec3& max) const {
    min = glm::vec3(0.0f);
    max = glm::vec3(0.0f);
    if (vertices.empty()) return;
    min = max = vertices.front().position;
    for (const Vertex& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
}

}  // namespace platform
