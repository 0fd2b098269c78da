/*
 * Stores type descriptions and answers lookups by name or by C++ type. The builders call Add for
 * an empty TypeInfo, then the detail functions fill it by wrapping erased pointers and plain
 * function pointers in std::function. Lookups of members walk from a type through its `base`
 * links, so a base has to be registered before the types that name it.
 */
#include "platform/data/TypeRegistry.h"

#include <algorithm>
#include <fmt/format.h>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneObject.h"

namespace platform {

namespace detail {

Component& AddNewComponent(SceneObject& object, std::unique_ptr<Component> component) {
    return object.Attach(std::move(component));
}

namespace {
std::function<void(Tracked&, Json&)> FieldReader(ErasedPointer member, FieldReadFn read) {
    // An empty function tells callers the field has no encoding; wrapping the null pointer would
    // hide that until the call crashed.
    if (!read) return {};
    return [member, read](Tracked& t, Json& out) { read(member, t, out); };
}
}  // namespace

void AddField(TypeInfo& info, std::string name, ErasedPointer member, FieldLoadFn load, FieldReadFn read) {
    info.fields.push_back({std::move(name),
                           [member, load](Tracked& t, const Json& v, LoadContext& ctx) { load(member, t, v, ctx); },
                           FieldReader(member, read)});
}

void AddLimitedField(TypeInfo& info, std::string name, ErasedPointer member, FieldLimit limit, LimitedLoadFn load,
                     FieldReadFn read) {
    info.fields.push_back({std::move(name),
                           [member, limit, load](Tracked& t, const Json& v, LoadContext& ctx) {
                               load(member, t, v, ctx, limit);
                           },
                           FieldReader(member, read)});
}

void AddProperty(TypeInfo& info, std::string name, ErasedPointer getter, PropertyReadFn read) {
    info.properties.push_back(
        {std::move(name), [getter, read](Tracked* t, Json& out) { read(getter, t, out); }, {}});
}

void SetPropertyWrite(TypeInfo& info, ErasedPointer setter, PropertyWriteFn write) {
    // Works on the last property, so it must directly follow the AddProperty for the same name,
    // and the list must not be empty.
    info.properties.back().write = [setter, write](Tracked* t, const Json& v, LoadContext& ctx) {
        write(setter, t, v, ctx);
    };
}

void AddMethod(TypeInfo& info, std::string name, int arity, ErasedPointer method, MethodInvokeFn invoke,
               ArgDecodeFn decodeArg) {
    MethodInfo m;
    // Copied before the capture below moves `name` away.
    m.name = name;
    m.arity = arity;
    m.invoke = [method, invoke, name = std::move(name)](Tracked& t, const std::any* arg) {
        // The type must match exactly: a method taking float, given a std::any that holds an int,
        // is not called and this error is logged.
        if (!invoke(method, t, arg)) Log::Error("method \"" + name + "\" called without an argument of its type");
    };
    // Stays empty for methods without a parameter and for parameter types other than numbers, bool
    // and std::string.
    if (decodeArg) m.decodeArg = decodeArg;
    info.methods.push_back(std::move(m));
}

void SetMakers(TypeInfo& info, AddComponentFn add, CreateAssetFn create, IsInstanceFn isInstance) {
    // Component types pass a null `create` and asset types a null `add`, so a type has at most one
    // maker.
    if (add) info.addComponent = add;
    if (create) info.createAsset = create;
    info.isInstance = isInstance;
}

}  // namespace detail

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    // The type's own fields come before its base's, so a derived field hides a base field of the
    // same name.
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
    // Built on the first call, so registration that runs during static initialization finds it
    // ready whatever the file order.
    static TypeRegistry registry;
    return registry;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, TypeKind kind) {
    // Checked before anything is stored, so a duplicate name leaves the registry unchanged.
    if (m_byName.count(name)) throw DataError(fmt::format("type \"{}\" is registered twice", name));
    // Allocated separately so that its address survives later additions; builders, `base` links
    // and m_byType all hold plain pointers to it.
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    info->kind = kind;
    TypeInfo& ref = *info;
    // The newest registration wins: a type added as "A" and then "B" is found under both names,
    // but by type only as "B".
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
    // Recorded before the caller acts on the result, so a key whose work fails is still refused
    // next time.
    m_done.emplace_back(key);
    return true;
}

}  // namespace platform
