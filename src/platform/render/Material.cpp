/*
 * Stores named colours and floats in two maps that are filled from JSON or set at run time.
 * Reading a missing name gives a default and adds nothing, while setting one adds it.
 */
#include "platform/render/Material.h"

#include "platform/data/TypeRegistry.h"

namespace platform {

namespace {
template <class V>
void DecodeNamed(std::map<std::string, V, std::less<>>& out, const Json& v, LoadContext& ctx) {
    // Emptied first, so names from an earlier load do not linger.
    out.clear();
    JsonForEachMember(v, ctx, [&](const std::string& name, const Json& value) {
        FieldScope scope(ctx, name);
        Decode(out[name], value, ctx);
    });
}
}  // namespace

void Material::Register(TypeRegistry& registry) {
    registry.Asset<Material>("Material")
        .Custom("m_Colors", [](Material& m, const Json& v, LoadContext& ctx) { DecodeNamed(m.m_Colors, v, ctx); })
        .Custom("m_Floats", [](Material& m, const Json& v, LoadContext& ctx) { DecodeNamed(m.m_Floats, v, ctx); });
}

// Copies the two maps and sets a name, which from then on hides the asset path in `Name`. A copy
// of a copy gets the suffix twice.
std::unique_ptr<Material> Material::Instantiate() const {
    auto copy = std::make_unique<Material>();
    copy->m_Colors = m_Colors;
    copy->m_Floats = m_Floats;
    copy->m_name = Name() + " (Instance)";
    return copy;
}

glm::vec4 Material::GetColor(std::string_view property) const {
    const auto it = m_Colors.find(property);
    return it == m_Colors.end() ? glm::vec4(1.0f) : it->second;
}

void Material::SetColor(std::string_view property, const glm::vec4& color) {
    // The map's transparent comparison lets the view be looked up directly; a string is built just
    // for a new name.
    const auto it = m_Colors.find(property);
    if (it != m_Colors.end())
        it->second = color;
    else
        m_Colors.emplace(std::string(property), color);
}

float Material::GetFloat(std::string_view property) const {
    const auto it = m_Floats.find(property);
    return it == m_Floats.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    // Works as `SetColor` does: overwrite in place, or insert under an owned copy of the name.
    const auto it = m_Floats.find(property);
    if (it != m_Floats.end())
        it->second = value;
    else
        m_Floats.emplace(std::string(property), value);
}

}  // namespace platform
