/*
 * Switches a renderer between a shared material and a private copy, which wins while it exists.
 */
#include "platform/render/Renderer.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

void Renderer::Register(TypeRegistry& registry) {
    registry.Component<Renderer>("Renderer").Field("m_Material", &Renderer::m_Material);
}

void Renderer::SetSharedMaterial(Material* material) {
    m_Material = material;
    // The private copy would otherwise still hide the new material. References from `GetMaterial`
    // end here.
    m_instance.reset();
}

Material& Renderer::GetMaterial() {
    if (!m_instance) {
        m_instance = m_Material ? m_Material->Instantiate() : std::make_unique<Material>();
        if (!m_Material) m_instance->SetName("Default (Instance)");
    }
    return *m_instance;
}

void Renderer::AdoptMaterial(std::unique_ptr<Material> material) { m_instance = std::move(material); }

}  // namespace platform
