#pragma once
#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace platform {

class TypeRegistry;

/// Something drawn with a material. The shared material belongs to the data (or to whoever
/// set it); `GetMaterial` gives this renderer a private copy on first use, so changing it
/// changes this renderer alone.
class Renderer : public Behaviour {
public:
    static void Register(TypeRegistry& registry);
    Material* m_Material = nullptr;

    /// The material the renderer draws with: its private copy once one exists, else the
    /// shared one. May be null.
    Material* SharedMaterial() const { return m_instance ? m_instance.get() : m_Material; }
    /// Draws with `material` (not copied); a private copy made earlier is dropped.
    void SetSharedMaterial(Material* material);
    /// The same as `SetSharedMaterial`.
    void SetMaterial(Material* material) { SetSharedMaterial(material); }
    /// This renderer's own copy of its material, made on the first call. With no material
    /// at all it starts from an empty one.
    Material& GetMaterial();
    /// Takes `material` as this renderer's own copy.
    void AdoptMaterial(std::unique_ptr<Material> material);
    bool HasMaterialInstance() const { return m_instance != nullptr; }

    /// Whether the renderer draws this frame: enabled on an active object.
    bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    std::unique_ptr<Material> m_instance;
};

}  // namespace platform
