/*
 * Collects triangles as flat vertex and index arrays and keeps their bounds up to date. Triangles
 * and boxes both add their corners through `AddVertex`, so the bounds cover every vertex. Vertices
 * are shared only within a box.
 */
#include "platform/navigation/NavMeshGeometry.h"

#include <array>

namespace platform {

// The first vertex replaces the zero bounds, so a level far from the origin does not stretch to
// it. Returns the new vertex's index, starting at 0.
int NavMeshGeometry::AddVertex(const glm::vec3& p) {
    if (m_vertices.empty()) {
        m_min = p;
        m_max = p;
    } else {
        m_min = glm::min(m_min, p);
        m_max = glm::max(m_max, p);
    }
    m_vertices.insert(m_vertices.end(), {p.x, p.y, p.z});
    return static_cast<int>(m_vertices.size() / 3) - 1;
}

void NavMeshGeometry::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const int ia = AddVertex(a);
    const int ib = AddVertex(b);
    const int ic = AddVertex(c);
    m_indices.insert(m_indices.end(), {ia, ib, ic});
}

void NavMeshGeometry::AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size) {
    const glm::vec3 h = size * 0.5f;
    std::array<int, 8> v{};
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner = center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        v[static_cast<std::size_t>(i)] = AddVertex(glm::vec3(localToWorld * glm::vec4(corner, 1.0f)));
    }
    // Quads as corner bits (x = 1, y = 2, z = 4), wound so each face's normal points out.
    static constexpr int kFaces[6][4] = {
        {2, 6, 7, 3},  // +y
        {0, 1, 5, 4},  // -y
        {1, 3, 7, 5},  // +x
        {0, 4, 6, 2},  // -x
        {4, 5, 7, 6},  // +z
        {0, 2, 3, 1},  // -z
    };
    // Splits each quad along its first diagonal with the winding kept: {2, 6, 7, 3} gives 2, 6, 7
    // and 2, 7, 3. A mirroring matrix would turn the normals inward.
    for (const auto& f : kFaces) {
        m_indices.insert(m_indices.end(), {v[f[0]], v[f[1]], v[f[2]]});
        m_indices.insert(m_indices.end(), {v[f[0]], v[f[2]], v[f[3]]});
    }
}

void NavMeshGeometry::AddBox(const glm::vec3& center, const glm::vec3& size) {
    AddBox(glm::mat4(1.0f), center, size);
}

}  // namespace platform
