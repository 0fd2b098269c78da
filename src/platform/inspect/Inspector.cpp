/*
 * Reads, writes and calls members of live objects by name, using the type registry as the map from
 * names to accessors. The Resolve functions turn outside names into pointers for an InspectTarget;
 * the private Resolve then turns that target into an instance, its type and a label for messages.
 * Get, Set and Call look the member up on that type. An object addressed without a component has
 * no registered type to search, so Get and Set hand it to ObjectValues instead.
 */
#include "platform/inspect/Inspector.h"

#include <typeinfo>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/DataAsset.h"
#include "platform/data/TypeRegistry.h"
#include "platform/inspect/InspectLoadContext.h"
#include "platform/scene/ObjectIds.h"
#include "platform/scene/ObjectPath.h"
#include "platform/inspect/ObjectValues.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {
/// Every behaviour's switch, readable and writable beside its registered state.
constexpr std::string_view c_Enabled = "enabled";
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }
// The pointer must have been stored as a Tracked*, as Resolve does: a void pointer can only be
// cast back to the type it was made from, because a base class may sit at another address than the
// whole object.
Tracked* AsTracked(void* self) { return static_cast<Tracked*>(self); }
}  // namespace

Inspector::Inspector(const TypeRegistry& registry, const World& world, std::filesystem::path contentDir)
    : m_registry(registry), m_world(world), m_contentDir(std::move(contentDir)) {}

std::vector<SceneObject*> Inspector::FindByPath(std::string_view path) const { return ObjectPath::Find(m_world, path); }

std::vector<SceneObject*> Inspector::FindByName(std::string_view name) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : m_world.Objects())
        if (o->Name() == name) out.push_back(o);
    return out;
}

std::vector<SceneObject*> Inspector::FindByTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : m_world.Objects())
        if (o->CompareTag(tag)) out.push_back(o);
    return out;
}

// An empty answer means the type is known, even when no object has it. Matches are appended to
// `out`, which is not cleared first.
std::string Inspector::FindByComponent(std::string_view type, std::vector<SceneObject*>& out) const {
    const TypeInfo* info = m_registry.Find(type);
    if (!info || info->kind != TypeKind::Component) return "unknown component type " + Quoted(type);
    for (SceneObject* o : m_world.Objects())
        for (const auto& c : o->Components())
            if (!c->IsDestroyed() && info->isInstance(*c)) {
                out.push_back(o);
                // One match is enough; going on would list an object with two such components
                // twice.
                break;
            }
    return {};
}

// typeid on the dereferenced base gives the class the instance was created as, not the type of the
// pointer. Null when that class is not registered, which callers have to handle.
const TypeInfo* Inspector::DynamicType(const void* tracked) const {
    return m_registry.Find(std::type_index(typeid(*static_cast<const Tracked*>(tracked))));
}

void Inspector::Describe(const SceneObject& o, Json& out) const {
    Json components = Json::array();
    for (const auto& c : o.Components()) {
        if (c->IsDestroyed()) continue;
        const TypeInfo* t = DynamicType(c.get());
        // A component whose class is not registered is left out, since it has no name to show or
        // to be addressed by.
        if (t) components.push_back(t->name);
    }
    out = Json{{"id", ObjectIds::IdOf(o)},
               {"name", o.Name()},
               {"path", ObjectPath::Of(o)},
               {"active", o.ActiveSelf()},
               {"active_in_hierarchy", o.ActiveInHierarchy()},
               {"components", std::move(components)}};
}

// The JSON type decides the meaning: a whole number is an id and a string is a path, so "12" in
// quotes is looked up as a path. A number with a fraction part, even 12.0, is refused. Failures
// leave `out` null.
std::string Inspector::ResolveObject(const Json& ref, SceneObject*& out) const {
    out = nullptr;
    if (ref.is_number_integer()) {
        out = ObjectIds::Find(ref.get<std::int64_t>());
        return out ? std::string() : "no object with id " + ref.dump();
    }
    if (ref.is_string()) {
        const auto found = ObjectPath::Find(m_world, ref.get<std::string>());
        if (found.empty()) return "no object at path " + ref.dump();
        // When several objects share the path the first one is used; FindByPath gives them all.
        out = found.front();
        return {};
    }
    return "\"object\" must be an id (a whole number) or a path (a string), got " + ref.dump();
}

// Tries three things in order: the full path of a loaded asset, the last part of a loaded asset's
// path, then loading by path. Loaded assets come first so that a short name reaches the instance
// the game already uses.
std::string Inspector::ResolveAsset(std::string_view name, DataAsset*& out) const {
    out = nullptr;
    DataAsset* byLastPart = nullptr;
    for (DataAsset* a : ContentLibrary::LoadedAssets()) {
        const std::string& path = a->AssetPath();
        if (path == name) {
            // A full match ends the search even if an earlier asset matched by its last part.
            out = a;
            return {};
        }
        const std::size_t slash = path.rfind('/');
        // For "buffs/SpeedBuff" the slash is at index 5, so the text from index 6, "SpeedBuff", is
        // compared. The first such asset is kept, and a path without a slash can only match in
        // full.
        if (!byLastPart && slash != std::string::npos && std::string_view(path).substr(slash + 1) == name) byLastPart = a;
    }
    if (byLastPart) {
        out = byLastPart;
        return {};
    }
    try {
        // Here the name has to be a path from the content folder, as a last part alone was only
        // matched against loaded assets.
        out = &ContentLibrary::Asset(m_contentDir, name);
    } catch (const DataError& e) {
        return "no data asset " + Quoted(name) + " (" + e.what() + ")";
    }
    return {};
}

std::string Inspector::ResolveStatic(std::string_view name, const TypeInfo*& out) const {
    out = m_registry.Find(name);
    if (!out || out->kind != TypeKind::Static) {
        out = nullptr;
        return "unknown static class " + Quoted(name);
    }
    return {};
}

// When a target has more than one part set, the static class wins over the asset and the asset
// over the object. On failure `out` is left as it was.
std::string Inspector::Resolve(const InspectTarget& target, Resolved& out) const {
    if (target.staticType) {
        // The null instance marks a static class; Get, Set and Call test it before they touch
        // fields or methods.
        out = {nullptr, target.staticType, target.staticType->name};
        return {};
    }
    if (target.asset) {
        const TypeInfo* t = DynamicType(target.asset);
        if (!t) return "asset " + Quoted(target.asset->AssetPath()) + " has no registered type";
        out = {static_cast<Tracked*>(target.asset), t, t->name + " " + Quoted(target.asset->AssetPath())};
        return {};
    }
    if (!target.object) return "nothing addressed: give \"object\", \"asset\" or \"static\"";
    const TypeInfo* wanted = m_registry.Find(target.component);
    if (!wanted || wanted->kind != TypeKind::Component) return "unknown component type " + Quoted(target.component);
    for (const auto& c : target.object->Components()) {
        if (c->IsDestroyed() || !wanted->isInstance(*c)) continue;
        const TypeInfo* t = DynamicType(c.get());
        // The instance's own type is preferred so that members registered on a derived class can
        // be found; the type asked for stands in when that class is not registered. The label
        // keeps the name the caller used. Of several matching components the first one that is not
        // destroyed is taken.
        out = {static_cast<Tracked*>(c.get()), t ? t : wanted, wanted->name};
        return {};
    }
    return "object " + Quoted(ObjectPath::Of(*target.object)) + " has no " + target.component + " component";
}

// Looks for a field, then a property, then the built-in "enabled", so a registered member of that
// name would hide the switch. Set uses the same order, which keeps a name meaning the same thing
// in both directions.
std::string Inspector::Get(const InspectTarget& target, std::string_view field, Json& out) const {
    if (target.object && target.component.empty() && !target.asset && !target.staticType)
        return ObjectValues::Get(*target.object, field, out);
    Resolved r;
    if (std::string error = Resolve(target, r); !error.empty()) return error;
    if (r.self) {
        if (const FieldInfo* f = r.type->FindField(field)) {
            // A field without a reader ends the search here; a property of the same name is not
            // tried.
            if (!f->read) return r.label + "." + std::string(field) + " cannot be read (its type has no JSON form)";
            f->read(*AsTracked(r.self), out);
            return {};
        }
    }
    if (const PropertyInfo* p = r.type->FindProperty(field)) {
        // For a static class the instance passed is null.
        p->read(AsTracked(r.self), out);
        return {};
    }
    // dynamic_cast gives null for a null pointer and for anything that is not a Behaviour, so
    // static classes and assets pass on to the error below.
    if (const Behaviour* b = dynamic_cast<const Behaviour*>(AsTracked(r.self)); b && field == c_Enabled) {
        out = b->Enabled();
        return {};
    }
    return r.label + " has no field or property " + Quoted(field);
}

std::string Inspector::Set(const InspectTarget& target, std::string_view field, const Json& value) const {
    // One context serves the whole write, so messages from nested values name the fields on the
    // way to the bad one.
    InspectLoadContext ctx(m_registry, m_world, m_contentDir);
    if (target.object && target.component.empty() && !target.asset && !target.staticType)
        return ObjectValues::Set(*target.object, field, value, ctx);
    Resolved r;
    if (std::string error = Resolve(target, r); !error.empty()) return error;
    const std::string name = r.label + "." + std::string(field);
    const FieldInfo* f = r.self ? r.type->FindField(field) : nullptr;
    // A value refused half-way (a list with one bad element) must not leave the field half
    // written: what it held goes back.
    Json before;
    // Taken before the load because decoders write into the field itself. It stays null for a
    // field without a reader, and the handler below then leaves the field alone.
    if (f && f->read) f->read(*AsTracked(r.self), before);
    try {
        if (f) {
            f->load(*AsTracked(r.self), value, ctx);
            // Runs after the new value is in place so that the component can react to it. A
            // DataError thrown from here also reaches the handler below, which puts the old value
            // back.
            if (auto* c = dynamic_cast<Component*>(AsTracked(r.self))) c->OnValidate();
            return {};
        }
        if (const PropertyInfo* p = r.type->FindProperty(field)) {
            if (!p->write) return name + " is read-only";
            p->write(AsTracked(r.self), value, ctx);
            return {};
        }
        if (auto* b = dynamic_cast<Behaviour*>(AsTracked(r.self)); b && field == c_Enabled) {
            if (!value.is_boolean()) return name + ": expected true or false, got " + value.dump();
            b->SetEnabled(value.get<bool>());
            return {};
        }
    } catch (const DataError& e) {
        if (f && f->read) {
            try {
                f->load(*AsTracked(r.self), before, ctx);
            } catch (const DataError&) {
                // What it read back it can load; should it not, the error below still says why.
            }
        }
        const std::string message = e.what();
        // A message that starts with an index joins straight on: "TeamScore.points" and "[1]:
        // expected a number" give "TeamScore.points[1]: expected a number".
        return name + (message.front() == '[' ? "" : ": ") + message;
    }
    return r.label + " has no field or property " + Quoted(field);
}

std::string Inspector::Call(const InspectTarget& target, std::string_view method) const {
    // Checked before Resolve, which would report an unknown component type with an empty name.
    if (target.object && target.component.empty()) return "\"call\" needs \"component\" (a type name)";
    Resolved r;
    if (std::string error = Resolve(target, r); !error.empty()) return error;
    if (!r.self) return r.label + " is a static class; it has no methods to call";
    const MethodInfo* m = r.type->FindMethod(method);
    if (!m) return r.label + " has no method " + Quoted(method);
    // Invoke gets a null argument below, so a method that expects one must not get that far.
    if (m->arity != 0) return r.label + "." + std::string(method) + " takes an argument; only methods without one can be called";
    m->invoke(*AsTracked(r.self), nullptr);
    return {};
}

}  // namespace platform
