/*
 * Describes the sprite component's four fields to the type registry under their text names, on top
 * of what its Renderer base has registered.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void SpriteRenderer::Register(TypeRegistry& registry) {
    registry.Component<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("m_Sprite", &SpriteRenderer::m_Sprite)
        .Field("m_Color", &SpriteRenderer::m_Color)
        .Field("m_Size", &SpriteRenderer::m_Size)
        .Field("m_FaceCamera", &SpriteRenderer::m_FaceCamera);
}

}  // namespace platform
