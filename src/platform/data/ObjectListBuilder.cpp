/*
 * Turns a parsed `ObjectList` into live objects in two stages: `Build` makes and fills the
 * objects, then `Resolve` connects the references that field loading put aside. `Build` calls
 * itself for a template placement, so the tree of `Scope`s mirrors the nesting of templates.
 * `m_pending` gathers references from all these levels, and each entry keeps the scope its ids
 * belong to. `Resolve` therefore runs once, after the outermost `Build`, when the objects of every
 * level exist. `Check` and `Instantiate` share this path but differ in the world they use and in
 * what becomes of a `DataError`.
 */
#include "platform/data/ObjectListBuilder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/core/Log.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

std::string ObjectLabel(int id) { return fmt::format("object {}", id); }

// Unset properties are skipped, so a placement or override keeps the template's value for a key
// its file leaves out. `active` is not handled here; the callers apply it themselves.
void ApplyProps(SceneObject& o, const ObjectProps& p) {
    if (p.name) o.SetName(*p.name);
    if (p.tag) o.SetTag(*p.tag);
    if (p.layer) o.SetLayer(*p.layer);
    Transform& t = o.GetTransform();
    if (p.position) t.SetLocalPosition(*p.position);
    if (p.rotation) t.SetLocalRotation(*p.rotation);
    if (p.scale) t.SetLocalScale(*p.scale);
}

/// Closes the world's batch however the build ends.
class BatchGuard {
public:
    explicit BatchGuard(World& world, bool close) : m_world(world), m_close(close) { m_world.BeginBatch(); }
    ~BatchGuard() {
        if (m_close) m_world.EndBatch();
    }
    // A copy would end the same batch a second time.
    BatchGuard(const BatchGuard&) = delete;
    BatchGuard& operator=(const BatchGuard&) = delete;

private:
    World& m_world;
    bool m_close;
};

}  // namespace

// `objects` runs parallel to `list->objects`, so the index stored for an id fits both. An unknown
// id gives null.
SceneObject* ObjectListBuilder::Scope::Find(int id) const {
    auto it = list->indexById.find(id);
    return it == list->indexById.end() ? nullptr : objects[static_cast<std::size_t>(it->second)];
}

SceneObject* ObjectListBuilder::Scope::Root() const {
    return list->root >= 0 ? objects[static_cast<std::size_t>(list->root)] : nullptr;
}

ObjectListBuilder::ObjectListBuilder(World& world, const ObjectList& list)
    : ContentContext(list.contentDir, list.file), m_world(world) {}

// Unlike `Instantiate`, this lets a `DataError` through to the caller.
void ObjectListBuilder::Check(const ObjectList& list) {
    if (!World::Exists()) throw DataError(list.file + ": content loads only while an engine runs");
    // Never woken: the batch stays open until the detached world is thrown away.
    World scratch{World::Detached{}};
    BatchGuard batch(scratch, false);
    ObjectListBuilder builder(scratch, list);
    Scope scope;
    builder.Build(list, nullptr, scope);
    builder.Resolve();
}

std::unique_ptr<ObjectListBuilder::Scope> ObjectListBuilder::Instantiate(const ObjectList& list, World& world,
                                                                         SceneObject* parent) {
    auto scope = std::make_unique<Scope>();
    // Declared before the builder and outside the `try`, so the batch ends on return, after
    // `Resolve` has finished or its error has been logged.
    BatchGuard batch(world, true);
    ObjectListBuilder builder(world, list);
    try {
        builder.Build(list, parent, *scope);
        builder.Resolve();
    } catch (const DataError& e) {
        Log::Error(std::string("content that passed its checks failed to load: ") + e.what());
    }
    return scope;
}

void ObjectListBuilder::Build(const ObjectList& list, SceneObject* parent, Scope& scope) {
    const std::size_t n = list.objects.size();
    scope.list = &list;
    scope.objects.assign(n, nullptr);
    scope.nested.resize(n);

    // Objects first (a placement brings its template's whole tree), so that every parent
    // exists before the hierarchy is linked in file order.
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectPlan& plan = list.objects[i];
        SceneObject* o = nullptr;
        if (plan.placed) {
            // The nested scope is kept beside the object because overrides and references with an
            // "object" key look up the template's own ids in it.
            scope.nested[i] = std::make_unique<Scope>();
            Build(plan.placed->Objects(), nullptr, *scope.nested[i]);
            o = scope.nested[i]->Root();
        } else {
            // The name can be read without a test because the parser gives plain objects a default
            // one.
            o = &m_world.CreateObject(*plan.props.name);
        }
        ApplyProps(*o, plan.props);
        if (plan.keepAlive) o->SetKeepAlive(true);
        scope.objects[i] = o;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const ObjectPlan& plan = list.objects[i];
        // A parent may stand later in the file than its child, so links wait for the first loop. A
        // template is built with a null parent, which leaves its root loose until this loop of the
        // enclosing list attaches it, and its tree with it.
        SceneObject* p = plan.parent >= 0 ? scope.objects[static_cast<std::size_t>(plan.parent)] : parent;
        if (p) scope.objects[i]->SetParent(p, false);
    }

    // Set after the creation loop, because the nested `Build` calls there leave `m_refScope`
    // pointing at their own scopes.
    m_refScope = &scope;
    // Placements are passed over: their components were added by the nested `Build`.
    for (std::size_t i = 0; i < n; ++i)
        if (!list.objects[i].placed) AddComponents(list, list.objects[i], *scope.objects[i]);
    for (std::size_t i = 0; i < n; ++i)
        for (const OverridePlan& ov : list.objects[i].overrides) {
            m_refScope = &scope;  // values authored in this file point into this file
            ApplyOverride(list, list.objects[i], ov, *scope.nested[i]);
        }

    for (std::size_t i = 0; i < n; ++i) {
        // A placement may switch its template's root either way; plain objects start active.
        const auto& active = list.objects[i].props.active;
        // This comes after the overrides, so a placement's own "active" has the last word over an
        // override of its template's root.
        if (active) scope.objects[i]->SetActive(*active);
    }
}

void ObjectListBuilder::AddComponents(const ObjectList& list, const ObjectPlan& plan, SceneObject& object) {
    for (const ComponentPlan& cp : plan.components) {
        At(list.file, ObjectLabel(plan.id), "component " + cp.type->name);
        // `addComponent` is called untested; the parser has already refused types that lack it.
        Component& c = cp.type->addComponent(object);
        if (cp.enabled) SetEnabled(c, *cp.enabled);
        LoadFields(c, cp.fields);
    }
}

void ObjectListBuilder::ApplyOverride(const ObjectList& list, const ObjectPlan& plan, const OverridePlan& ov,
                                      Scope& placed) {
    SceneObject& target = *placed.objects[static_cast<std::size_t>(ov.object)];
    std::string label = ObjectLabel(plan.id);
    // For placement 7 and template object 3 the label reads "object 7, template object 3"; for the
    // template's root it stays "object 7".
    if (ov.object != placed.list->root) label += fmt::format(", template object {}", ov.templateId);
    // A negative index means the override names no component and changes the object itself.
    if (ov.component < 0) {
        ApplyProps(target, ov.props);
        if (ov.props.active) target.SetActive(*ov.props.active);
        return;
    }
    // The index was counted in the template's component plans, so it relies on `Components()`
    // having the order in which `AddComponents` added them.
    Component& c = *target.Components()[static_cast<std::size_t>(ov.component)];
    At(list.file, label, "component " + ov.componentName);
    if (ov.enabled) SetEnabled(c, *ov.enabled);
    // The template's own value of an overridden field goes, references and all: they
    // point into storage the new value replaces.
    for (const FieldValue& f : ov.fields)
        std::erase_if(m_pending, [&](const Pending& p) { return p.target == &c && p.field == f.field; });
    LoadFields(c, ov.fields);
}

void ObjectListBuilder::SetEnabled(Component& component, bool enabled) {
    auto* behaviour = dynamic_cast<Behaviour*>(&component);
    if (!behaviour) {
        // The field is entered without being left again: `Fail` must not return, as the code below
        // dereferences `behaviour`.
        EnterField("enabled");
        Fail("this component has no enabled switch");
    }
    behaviour->SetEnabled(enabled);
}

void ObjectListBuilder::LoadFields(Component& component, const std::vector<FieldValue>& fields) {
    for (const FieldValue& f : fields) {
        FieldScope scope(*this, f.field->name);
        // If `load` calls `DeferReference`, these two members tag the pending entry, which lets
        // `ApplyOverride` find and drop it by component and field.
        m_loadingTarget = &component;
        m_loadingField = f.field;
        f.field->load(component, *f.value, *this);
    }
    m_loadingTarget = nullptr;
    m_loadingField = nullptr;
}

// Checks only the shape of the reference, since its target may not exist yet. "method" and "arg"
// pass unexamined here, and `Resolve` doesn't read them either.
void ObjectListBuilder::DeferReference(const Json& value,
                                       std::function<std::string(SceneObject&, const TypeInfo*)> apply) {
    const std::string expected = "expected a reference {\"ref\": id}, got " + value.dump();
    if (!value.is_object() || !value.contains("ref")) Fail(expected);
    if (!value["ref"].is_number_integer()) Fail(expected);
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& k = it.key();
        if (k == "component" && !it.value().is_string()) Fail("\"component\" must be a component type name");
        if (k == "object" && !it.value().is_number_integer()) Fail("\"object\" must be an object id of the template");
        if (k != "ref" && k != "component" && k != "object" && k != "method" && k != "arg")
            Fail("unknown key \"" + k + "\" in a reference");
    }
    // The entry holds a pointer to the JSON value, so the document must stay alive until
    // `Resolve`. The location is copied because loading moves on to other fields.
    m_pending.push_back({&value, std::move(apply), m_refScope, Location(), m_loadingTarget, m_loadingField});
}

void ObjectListBuilder::Resolve() {
    // Index loop: nothing adds references now, but stay safe if a decoder ever does.
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        const Pending& p = m_pending[i];
        // Puts back the place where the reference was written, so an error names that field and
        // not the last one loaded.
        Location() = p.where;
        const Json& v = *p.value;
        const int id = v["ref"].get<int>();
        // Ids are looked up in the scope of the file that wrote them. If a template is placed
        // twice, {"ref": 3} inside it finds object 3 of its own copy each time.
        auto found = p.scope->list->indexById.find(id);
        if (found == p.scope->list->indexById.end()) Fail(fmt::format("no object with id {} in this file", id));
        SceneObject* o = p.scope->objects[static_cast<std::size_t>(found->second)];
        std::string label = ObjectLabel(id);
        // {"ref": 5, "object": 2} means object 2 of the template that object 5 places, so object 5
        // must have a nested scope.
        if (v.contains("object")) {
            const Scope* nested = p.scope->nested[static_cast<std::size_t>(found->second)].get();
            if (!nested) Fail(fmt::format("object {} is not a template placement", id));
            const int local = v["object"].get<int>();
            o = nested->Find(local);
            if (!o) Fail(fmt::format("{} has no object with id {}", nested->list->file, local));
            label += fmt::format(" (template object {})", local);
        }
        const TypeInfo* named = nullptr;
        if (v.contains("component")) {
            const std::string name = v["component"].get<std::string>();
            named = Registry().Find(name);
            if (!named || named->kind != TypeKind::Component) Fail("unknown component type \"" + name + "\"");
            bool has = false;
            // `isInstance` is asked of each component, so the name of a base type can match a
            // derived component.
            for (const auto& c : o->Components()) has = has || named->isInstance(*c);
            if (!has) Fail(fmt::format("{} has no component {}", label, name));
        }
        // `named` is null when the reference gives no component. Any text the callback returns
        // becomes the error.
        const std::string error = p.apply(*o, named);
        if (!error.empty()) Fail(error);
    }
}

}  // namespace platform
