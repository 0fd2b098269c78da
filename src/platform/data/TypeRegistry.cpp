#include "platform/data/TypeRegistry.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/scene/SceneObject.h"

namespace platform {

Component& detail::AddNewComponent(SceneObject& object, std::unique_ptr<Component> component) {
    return object.Attach(std::move(component));
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const MethodInfo& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(std::string_view property) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const PropertyInfo& p : t->properties)
            if (p.name == property) return &p;
    return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Global() {
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
    if (m_byName.count(name)) throw DataError(fmt::format("type \"{}\" is registered twice", name));
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->kind = kind;
    TypeInfo& ref = *info;
    m_byType[type] = &ref;
    m_byName.emplace(std::move(name), std::move(info));
    return ref;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    for (const auto& [name, info] : m_byName) out.push_back(info.get());
    return out;
}

bool TypeRegistry::Once(std::string_view key) {
    if (std::find(m_done.begin(), m_done.end(), key) != m_done.end()) return false;
    m_done.emplace_back(key);
    return true;
}

}  // namespace platform
