#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/data/DataAsset.h"

namespace platform {

class TypeRegistry;

/// Named colour and float properties for a renderer ("_BaseColor" is the surface colour).
/// As an asset (`{"type": "Material", "m_Colors": {"_BaseColor": "#FF0000"}, "m_Floats":
/// {"_Smoothness": 0.5}}`) it is shared by every renderer that names it; `Instantiate`
/// makes a private copy for one renderer.
class Material : public DataAsset {
public:
    static void Register(TypeRegistry& registry);
    static constexpr std::string_view c_BaseColor = "_BaseColor";

    std::map<std::string, glm::vec4, std::less<>> m_Colors;
    std::map<std::string, float, std::less<>> m_Floats;

    Material() = default;

    /// A run-time copy with the same properties, named "<name> (Instance)".
    std::unique_ptr<Material> Instantiate() const;

    /// The asset's path, or the name given to a run-time material.
    const std::string& Name() const { return m_name.empty() ? AssetPath() : m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    bool HasColor(std::string_view property) const { return m_Colors.find(property) != m_Colors.end(); }
    /// Opaque white for a property the material does not have.
    glm::vec4 GetColor(std::string_view property) const;
    void SetColor(std::string_view property, const glm::vec4& color);
    /// The surface colour ("_BaseColor").
    glm::vec4 Color() const { return GetColor(c_BaseColor); }
    void SetColor(const glm::vec4& color) { SetColor(c_BaseColor, color); }

    bool HasFloat(std::string_view property) const { return m_Floats.find(property) != m_Floats.end(); }
    /// 0 for a property the material does not have.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);

private:
    std::string m_name;
};

}  // namespace platform
