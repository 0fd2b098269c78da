#pragma once
#include "platform/render/Renderer.h"

namespace platform {

class TypeRegistry;

/// The primitive shapes, in the object's local space, centred on its origin:
///  Box 1 x 1 x 1; Sphere diameter 1; Capsule and Cylinder diameter 1, height 2 along y;
///  Cone base diameter 1 at y = -0.5, tip at y = +0.5; Plane 10 x 10 in xz facing +y;
///  Quad 1 x 1 in xy facing -z (towards a camera looking along +z).
enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane, Quad };

/// A primitive shape drawn with its material's "_BaseColor". `m_CastShadow` puts a soft
/// blob shadow on the floor below it. `m_OccludedOpacity` (0..1) draws the parts that other
/// meshes hide as a see-through silhouette of that strength (0: hidden parts stay hidden).
class MeshRenderer : public Renderer {
public:
    static void Register(TypeRegistry& registry);
    PrimitiveMesh m_Mesh = PrimitiveMesh::Box;
    bool m_CastShadow = false;
    float m_OccludedOpacity = 0.0f;

    PrimitiveMesh Mesh() const { return m_Mesh; }
    void SetMesh(PrimitiveMesh mesh) { m_Mesh = mesh; }
    bool CastShadow() const { return m_CastShadow; }
    float OccludedOpacity() const { return m_OccludedOpacity; }
};

}  // namespace platform
