#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace platform {

/// A triangle soup in world space, the input of a navmesh bake. Triangles are wound
/// counter-clockwise seen from above (their normal points up for a floor).
class NavMeshGeometry {
public:
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    /// A box given by its local centre and size, placed by `localToWorld`.
    void AddBox(const glm::mat4& localToWorld, const glm::vec3& center, const glm::vec3& size);
    /// An axis-aligned box in world space.
    void AddBox(const glm::vec3& center, const glm::vec3& size);

    bool Empty() const { return m_indices.empty(); }
    int TriangleCount() const { return static_cast<int>(m_indices.size() / 3); }
    int VertexCount() const { return static_cast<int>(m_vertices.size() / 3); }
    /// x, y, z per vertex.
    const std::vector<float>& Vertices() const { return m_vertices; }
    /// Three vertex indices per triangle.
    const std::vector<int>& Indices() const { return m_indices; }
    glm::vec3 BoundsMin() const { return m_min; }
    glm::vec3 BoundsMax() const { return m_max; }

private:
    int AddVertex(const glm::vec3& p);

    std::vector<float> m_vertices;
    std::vector<int> m_indices;
    glm::vec3 m_min{0.0f};
    glm::vec3 m_max{0.0f};
};

}  // namespace platform
