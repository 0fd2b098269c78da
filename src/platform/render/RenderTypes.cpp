#include "platform/render/RenderTypes.h"

#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailEffect.h"
#include "platform/render/WorldText.h"

namespace platform {

namespace {
template <class V>
void DecodeNamed(std::map<std::string, V, std::less<>>& out, const Json& v, LoadContext& ctx) {
    out.clear();
    JsonForEachMember(v, ctx, [&](const std::string& name, const Json& value) {
        FieldScope scope(ctx, name);
        Decode(out[name], value, ctx);
    });
}
}  // namespace

const std::vector<std::pair<std::string, TextAlignment>>& TextAlignmentNames() {
    static const std::vector<std::pair<std::string, TextAlignment>> names = {
        {"UpperLeft", TextAlignment::UpperLeft},     {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},   {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},     {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight}};
    return names;
}

void RegisterRenderTypes(TypeRegistry& registry) {
    registry.Asset<Material>("Material")
        .Custom("m_Colors", [](Material& m, const Json& v, LoadContext& ctx) { DecodeNamed(m.m_Colors, v, ctx); })
        .Custom("m_Floats", [](Material& m, const Json& v, LoadContext& ctx) { DecodeNamed(m.m_Floats, v, ctx); });

    registry.Component<Renderer>("Renderer").Field("m_Material", &Renderer::m_Material);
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
    registry.Component<SpriteRenderer>("SpriteRenderer")
        .Base<Renderer>()
        .Field("m_Sprite", &SpriteRenderer::m_Sprite)
        .Field("m_Color", &SpriteRenderer::m_Color)
        .Field("m_Size", &SpriteRenderer::m_Size);

    registry.Component<TextComponent>("TextComponent")
        .Field("m_Text", &TextComponent::m_Text)
        .Field("m_Color", &TextComponent::m_Color)
        .Field("m_FontSize", &TextComponent::m_FontSize)
        .Enum("m_Alignment", &TextComponent::m_Alignment, TextAlignmentNames());
    registry.Component<WorldText>("WorldText").Base<TextComponent>();

    registry.Component<ParticleEffect>("ParticleEffect")
        .Field("m_Color", &ParticleEffect::m_Color)
        .Field("m_Count", &ParticleEffect::m_Count)
        .Field("m_Duration", &ParticleEffect::m_Duration)
        .Field("m_Lifetime", &ParticleEffect::m_Lifetime)
        .Field("m_Speed", &ParticleEffect::m_Speed)
        .Field("m_Size", &ParticleEffect::m_Size)
        .Field("m_Spread", &ParticleEffect::m_Spread)
        .Field("m_Gravity", &ParticleEffect::m_Gravity)
        .Field("m_Loop", &ParticleEffect::m_Loop)
        .Field("m_PlayOnAwake", &ParticleEffect::m_PlayOnAwake)
        .Method("Play", &ParticleEffect::PlayWithChildren)
        .Method("Stop", &ParticleEffect::StopWithChildren);
    registry.Component<TrailEffect>("TrailEffect")
        .Field("m_Emitting", &TrailEffect::m_Emitting)
        .Field("m_Color", &TrailEffect::m_Color)
        .Field("m_Width", &TrailEffect::m_Width)
        .Field("m_Time", &TrailEffect::m_Time)
        .Field("m_MinVertexDistance", &TrailEffect::m_MinVertexDistance);
    registry.Component<Camera>("Camera")
        .Field("m_FieldOfView", &Camera::m_FieldOfView)
        .Field("m_NearClipPlane", &Camera::m_NearClipPlane)
        .Field("m_FarClipPlane", &Camera::m_FarClipPlane)
        .Field("m_BackgroundColor", &Camera::m_BackgroundColor);
}

}  // namespace platform
