/*
 * Describes the mesh renderer's fields to the type registry, on top of those of its base
 * `Renderer`. The strings are the names used in data, so renaming one here breaks data that still
 * uses the old name.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void MeshRenderer::Register(TypeRegistry& registry) {
    registry.Component<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Enum("m_Mesh", &MeshRenderer::m_Mesh,
              {{"Box", PrimitiveMesh::Box},
               {"Sphere", PrimitiveMesh::Sphere},
               {"Capsule", PrimitiveMesh::Capsule},
               {"Cylinder", PrimitiveMesh::Cylinder},
               {"Cone", PrimitiveMesh::Cone},
               {"Plane", PrimitiveMesh::Plane},
               {"Quad", PrimitiveMesh::Quad}})
        .Field("m_CastShadow", &MeshRenderer::m_CastShadow)
        .Field("m_OccludedOpacity", &MeshRenderer::m_OccludedOpacity);
}

}  // namespace platform
