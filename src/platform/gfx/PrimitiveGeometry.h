#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {

/// The primitive shapes everything in the game is drawn from, sized like the usual
/// editor primitives: unit box, sphere of diameter 1, capsule and cylinder 2 tall and
/// 1 wide, cone 1 tall, plane 10 × 10 facing up, quad 1 × 1 facing -z.
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Count };

/// How finely round shapes are cut: `Coarse` has some half the corners around and along,
/// for shapes that cover only a few pixels.
enum class MeshDetail { Full, Coarse };

/// Vertices (position, normal) and triangle indices of one shape. Every triangle is wound
/// counter-clockwise seen from the side its normals point to, so back faces can be culled;
/// all shapes but the plane and the quad are closed.
struct PrimitiveGeometry {
    struct Vertex {
        glm::vec3 position;
        glm::vec3 normal;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;

    static PrimitiveGeometry Build(PrimitiveShape shape, MeshDetail detail = MeshDetail::Full);
    /// Smallest box holding every vertex.
    void Bounds(glm::vec3& min, glm::vec3& max) const;
};

}  // namespace platform
