/*
 * Passes one registry to the render types in turn, so each can describe its own fields under its
 * own name.
 */
#include "platform/render/RenderTypes.h"

#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextComponent.h"
#include "platform/render/TrailEffect.h"
#include "platform/render/WorldText.h"

namespace platform {

void RegisterRenderTypes(TypeRegistry& registry) {
    Material::Register(registry);
    // Registered ahead of `MeshRenderer`, which names it as its base; keep a base before the types
    // built on it.
    Renderer::Register(registry);
    MeshRenderer::Register(registry);
    SpriteRenderer::Register(registry);
    TextComponent::Register(registry);
    WorldText::Register(registry);
    ParticleEffect::Register(registry);
    TrailEffect::Register(registry);
    Camera::Register(registry);
}

}  // namespace platform
