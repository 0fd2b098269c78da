/*
 * Checks a scene or template document and turns it into an `ObjectList` of plans, without creating
 * objects. The passes depend on their order: ids are indexed first, then each object is read into
 * the slot of the same index, then parents are linked, and for a template the single root is found
 * last. Placements pull in other templates through `ContentLibrary`, and their overrides are
 * matched against those templates' plans. `m_ctx` carries the current file, object, component and
 * field through all passes, so a failure can say where it happened. Component field values stay in
 * the document, and the plans point at them.
 */
#include "platform/data/ObjectListParser.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/DataError.h"
#include "platform/scene/ProjectSettings.h"
#include "platform/scene/World.h"
#include "platform/data/ContentContext.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/FieldCodec.h"
#include "platform/data/FieldLimit.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"

namespace platform {
namespace {

// Tag and layer names are checked against the running world's settings, or against default
// settings when no world exists.
const ProjectSettings& Settings() {
    static const ProjectSettings defaults;
    return World::Exists() ? World::Current().Settings() : defaults;
}

std::string ObjectLabel(int id) { return fmt::format("object {}", id); }

/// Names the object, component and field a repeated key sits in.
ErrorLocation DuplicateLocation(const JsonDocument& doc, const std::vector<JsonPathStep>& path) {
    ErrorLocation where;
    where.file = doc.File();
    const Json& root = doc.Root();
    std::size_t i = 0;
    // The path is matched step by step and against the real document, since a repeated key can sit
    // in a file that is malformed in other ways. The path objects, 2, components, 0, speed gives
    // the object's label, the component's label and the field "speed".
    if (path.size() >= 2 && std::holds_alternative<std::string>(path[0]) && std::get<std::string>(path[0]) == "objects" &&
        std::holds_alternative<std::size_t>(path[1]) && root.contains("objects") && root["objects"].is_array()) {
        const std::size_t index = std::get<std::size_t>(path[1]);
        const Json& objects = root["objects"];
        const Json* object = index < objects.size() ? &objects[index] : nullptr;
        if (object && object->is_object() && object->contains("id") && (*object)["id"].is_number_integer())
            where.object = ObjectLabel((*object)["id"].get<int>());
        else
            where.object = fmt::format("objects[{}]", index);
        // The first two steps are now spent on the object's label; `i` keeps them out of the field
        // list below.
        i = 2;
        if (object && path.size() >= 4 && std::holds_alternative<std::string>(path[2]) &&
            std::get<std::string>(path[2]) == "components" && std::holds_alternative<std::size_t>(path[3]) &&
            object->contains("components") && (*object)["components"].is_array()) {
            const Json& comps = (*object)["components"];
            const std::size_t ci = std::get<std::size_t>(path[3]);
            if (ci < comps.size() && comps[ci].is_object() && comps[ci].contains("type") && comps[ci]["type"].is_string())
                where.component = "component " + comps[ci]["type"].get<std::string>();
            else
                where.component = fmt::format("components[{}]", ci);
            i = 4;
        }
    }
    // Steps not used for a label become fields. For a path outside "objects" that is the whole
    // path.
    for (; i < path.size(); ++i) where.fields.push_back(JsonPathStepName(path[i]));
    return where;
}

class Parser {
public:
    // `m_doc` supplies the file name because `doc` has already been moved from. `contentDir` is
    // moved only in the body, after `m_ctx` has been given it.
    Parser(std::shared_ptr<const JsonDocument> doc, std::filesystem::path contentDir, bool isTemplate)
        : m_doc(std::move(doc)), m_ctx(contentDir, m_doc->File()), m_isTemplate(isTemplate) {
        m_list = std::make_shared<ObjectList>();
        m_list->file = m_doc->File();
        m_list->contentDir = std::move(contentDir);
        // The field plans point into this document, so the list shares ownership of it.
        m_list->document = m_doc;
    }

    std::shared_ptr<ObjectList> Run() {
        // Repeated keys are refused before anything is looked up by key, so no pass has to choose
        // between two values.
        if (const auto& dup = m_doc->Duplicate())
            throw DataError(DuplicateLocation(*m_doc, dup->path).Format(dup->Describe()));
        const Json& root = m_doc->Root();
        if (!root.is_object() || !root.contains("objects")) m_ctx.Fail("expected {\"objects\": [...]}");
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "objects") m_ctx.Fail("unknown key \"" + it.key() + "\"");
        const Json& objects = root["objects"];
        if (!objects.is_array()) m_ctx.Fail("\"objects\" must be a list");

        // Sizes the plan vector and fills in the ids, which `ReadObject` uses for its labels and
        // `LinkParents` for its lookups.
        ReadIds(objects);
        for (std::size_t i = 0; i < objects.size(); ++i) ReadObject(objects[i], m_list->objects[i]);
        LinkParents(objects);
        if (m_isTemplate) FindRoot();
        return m_list;
    }

private:
    void ReadIds(const Json& objects) {
        // Sized once, so plan `i` belongs to JSON object `i`; `LinkParents` and the builder rely
        // on indices staying put.
        m_list->objects.resize(objects.size());
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const Json& o = objects[i];
            // The id isn't known yet, so errors name the position.
            m_ctx.At(m_list->file, fmt::format("objects[{}]", i));
            if (!o.is_object()) m_ctx.Fail("expected an object, got " + std::string(o.type_name()));
            if (!o.contains("id") || !o["id"].is_number_integer()) m_ctx.Fail("needs an \"id\" (a whole number)");
            const int id = o["id"].get<int>();
            m_list->objects[i].id = id;
            // `emplace` leaves an existing entry alone. If objects[0] and objects[3] share an id,
            // `it->second` is still 0 and the message can name both.
            auto [it, fresh] = m_list->indexById.emplace(id, static_cast<int>(i));
            if (!fresh) {
                m_ctx.At(m_list->file, ObjectLabel(id));
                m_ctx.Fail(fmt::format("duplicate id (objects[{}] and objects[{}])", it->second, i));
            }
        }
    }

    void ReadObject(const Json& o, ObjectPlan& plan) {
        m_ctx.At(m_list->file, ObjectLabel(plan.id));
        const bool placement = o.contains("template");
        if (placement) {
            const Json& t = o["template"];
            if (!t.is_string()) {
                FieldScope scope(m_ctx, "template");
                m_ctx.Fail("expected a template name, got " + t.dump());
            }
            try {
                // The plan keeps a bare pointer, so the template must outlive the list.
                plan.placed = &ContentLibrary::TemplateAt(m_list->contentDir, t.get<std::string>());
            } catch (const DataError& e) {
                // Failing again through `m_ctx` adds the placing object to the template's own
                // error.
                m_ctx.Fail(e.what());
            }
        } else {
            // Defaults are for plain objects only. On a placement, unset properties mean that the
            // template's values stand, so filling them in here would overwrite the template. The
            // builder needs the default name to create the object.
            plan.props.name = "GameObject";
            plan.props.tag = "Untagged";
            plan.props.layer = 0;
            plan.props.active = true;
            plan.props.position = glm::vec3(0.0f);
            plan.props.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
            plan.props.scale = glm::vec3(1.0f);
        }
        for (auto it = o.begin(); it != o.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "id" || key == "template") continue;
            // `ReadProp` returns false for keys it doesn't know, which leaves the keys below that
            // overrides can't use.
            if (ReadProp(key, v, plan.props)) continue;
            if (key == "components") {
                if (placement)
                    m_ctx.Fail("a template placement takes no components; change the template's through \"overrides\"");
                ReadComponents(v, plan);
                continue;
            }
            // On a plain object "overrides" falls through to the unknown key error.
            if (key == "overrides" && placement) {
                FieldScope scope(m_ctx, key);
                ReadOverrides(v, plan);
                continue;
            }
            if (key == "parent") {
                FieldScope scope(m_ctx, key);
                // Only the type is checked here, because the parent may come later in the file;
                // `LinkParents` looks it up. Null means the same as leaving the key out.
                if (!v.is_null() && !v.is_number_integer()) m_ctx.Fail("expected an object id or null, got " + v.dump());
            } else if (key == "keepAlive") {
                FieldScope scope(m_ctx, key);
                Decode(plan.keepAlive, v, m_ctx);
            } else {
                m_ctx.Fail("unknown key \"" + key + "\"");
            }
        }
    }

    /// Reads one of the keys objects, placements and object overrides share.
    bool ReadProp(const std::string& key, const Json& v, ObjectProps& props) {
        // Opened even for a key that turns out to be unknown; it closes on return, before the
        // caller reports the error.
        FieldScope scope(m_ctx, key);
        if (key == "name") {
            Decode(props.name.emplace(), v, m_ctx);
        } else if (key == "tag") {
            Decode(props.tag.emplace(), v, m_ctx);
            const auto& tags = Settings().tags;
            if (std::find(tags.begin(), tags.end(), *props.tag) == tags.end()) {
                std::string known;
                for (const auto& t : tags) known += (known.empty() ? "" : ", ") + t;
                m_ctx.Fail("unknown tag \"" + *props.tag + "\" (project tags: " + known + ")");
            }
        } else if (key == "layer") {
            if (v.is_string()) {
                const int index = Settings().LayerIndex(v.get<std::string>());
                if (index < 0) m_ctx.Fail("unknown layer \"" + v.get<std::string>() + "\"");
                props.layer = index;
            } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
                props.layer = v.get<int>();
            } else {
                m_ctx.Fail("expected a layer name or index 0..31, got " + v.dump());
            }
        } else if (key == "active") {
            Decode(props.active.emplace(), v, m_ctx);
        } else if (key == "position") {
            Decode(props.position.emplace(), v, m_ctx);
            CheckLimit(*props.position, FieldLimit::WorldPosition(), m_ctx);
        } else if (key == "rotation") {
            Decode(props.rotation.emplace(), v, m_ctx);
        } else if (key == "scale") {
            Decode(props.scale.emplace(), v, m_ctx);
            CheckLimit(*props.scale, FieldLimit::WorldExtent(), m_ctx);
        } else {
            return false;
        }
        return true;
    }

    // The order of the checks matters: each one makes the next lookup valid. A type without
    // `addComponent` is refused here because the builder calls it without a test.
    const TypeInfo& ComponentType(const Json& c) {
        if (!c.is_object()) m_ctx.Fail("a component must be an object, got " + c.dump());
        if (!c.contains("type") || !c["type"].is_string()) m_ctx.Fail("a component needs a \"type\"");
        const std::string name = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::Global().Find(name);
        if (!type) m_ctx.Fail("unknown component type \"" + name + "\"");
        if (type->kind != TypeKind::Component) m_ctx.Fail("\"" + name + "\" is a data asset type, not a component");
        if (!type->addComponent) m_ctx.Fail("component type \"" + name + "\" is abstract");
        return *type;
    }

    void ReadComponents(const Json& v, ObjectPlan& plan) {
        if (!v.is_array()) m_ctx.Fail("\"components\" must be a list, got " + v.dump());
        for (const Json& c : v) {
            ComponentPlan cp;
            cp.type = &ComponentType(c);
            // From here on errors name the component. It is cleared after the loop so that later
            // keys of the object aren't blamed on it.
            m_ctx.Location().component = "component " + cp.type->name;
            for (auto it = c.begin(); it != c.end(); ++it) {
                if (it.key() == "type") continue;
                if (it.key() == "enabled") {
                    FieldScope scope(m_ctx, "enabled");
                    Decode(cp.enabled.emplace(), it.value(), m_ctx);
                    continue;
                }
                // "type" and "enabled" are taken before this lookup, so a component field with
                // either name could not be set from a file.
                const FieldInfo* field = cp.type->FindField(it.key());
                if (!field) m_ctx.Fail("unknown field \"" + it.key() + "\"");
                // Stores the address of the value in the document; decoding waits until the
                // builder has a component to load it into.
                cp.fields.push_back({field, &it.value()});
            }
            m_ctx.Location().component.clear();
            plan.components.push_back(std::move(cp));
        }
    }

    // Needs `plan.placed` to be set and its list to have a root, since an override without
    // "object" is aimed at the root.
    void ReadOverrides(const Json& v, ObjectPlan& plan) {
        if (!v.is_array()) m_ctx.Fail("expected a list of overrides, got " + v.dump());
        const ObjectList& t = plan.placed->Objects();
        for (std::size_t i = 0; i < v.size(); ++i) {
            FieldScope scope(m_ctx, ElementName(i));
            const Json& o = v[i];
            if (!o.is_object()) m_ctx.Fail("an override must be an object, got " + o.dump());
            OverridePlan ov;
            ov.templateId = t.objects[static_cast<std::size_t>(t.root)].id;
            if (o.contains("object")) {
                if (!o["object"].is_number_integer()) m_ctx.Fail("\"object\" must be an object id of the template");
                ov.templateId = o["object"].get<int>();
            }
            // The id is looked up in the template's index, so it may equal an id of the placing
            // file without meaning that object.
            auto found = t.indexById.find(ov.templateId);
            if (found == t.indexById.end())
                m_ctx.Fail(fmt::format("{} has no object with id {}", t.file, ov.templateId));
            ov.object = found->second;
            const ObjectPlan& target = t.objects[static_cast<std::size_t>(ov.object)];
            if (o.contains("component")) {
                if (!o["component"].is_string()) m_ctx.Fail("\"component\" must be a component type name");
                ov.componentName = o["component"].get<std::string>();
                const TypeInfo* named = TypeRegistry::Global().Find(ov.componentName);
                if (!named || named->kind != TypeKind::Component)
                    m_ctx.Fail("unknown component type \"" + ov.componentName + "\"");
                // Takes the first component that is of the named type or derives from it. If the
                // components at 1 and 2 both match, 1 is chosen and 2 can't be reached by that
                // name.
                for (std::size_t k = 0; k < target.components.size(); ++k)
                    if (target.components[k].type->IsA(*named)) {
                        ov.component = static_cast<int>(k);
                        break;
                    }
                // A placement's plan has no components of its own, so the search above finds
                // nothing there. This message tells the user where the change belongs.
                if (ov.component < 0 && target.placed)
                    m_ctx.Fail(fmt::format("template object {} is itself a placement; override its template instead",
                                           ov.templateId));
                if (ov.component < 0)
                    m_ctx.Fail(fmt::format("template object {} has no component {}", ov.templateId, ov.componentName));
            }
            // A null type marks an override of the object itself, which takes the shared property
            // keys. With a type, the keys are "enabled" and the component's fields.
            const TypeInfo* type = ov.component >= 0 ? target.components[static_cast<std::size_t>(ov.component)].type : nullptr;
            for (auto it = o.begin(); it != o.end(); ++it) {
                const std::string& key = it.key();
                if (key == "object" || key == "component") continue;
                if (!type) {
                    if (!ReadProp(key, it.value(), ov.props)) m_ctx.Fail("unknown key \"" + key + "\"");
                    continue;
                }
                if (key == "enabled") {
                    FieldScope f(m_ctx, key);
                    Decode(ov.enabled.emplace(), it.value(), m_ctx);
                    continue;
                }
                // Searches the component's actual type, so naming a base type in "component" still
                // gives access to the derived type's fields.
                const FieldInfo* field = type->FindField(key);
                if (!field) m_ctx.Fail("unknown field \"" + key + "\" of " + type->name);
                ov.fields.push_back({field, &it.value()});
            }
            plan.overrides.push_back(std::move(ov));
        }
    }

    void LinkParents(const Json& objects) {
        for (std::size_t i = 0; i < objects.size(); ++i) {
            ObjectPlan& plan = m_list->objects[i];
            m_ctx.At(m_list->file, ObjectLabel(plan.id));
            const Json& o = objects[i];
            // A null or missing parent leaves `plan.parent` untouched.
            if (o.contains("parent") && o["parent"].is_number_integer()) {
                const int pid = o["parent"].get<int>();
                auto it = m_list->indexById.find(pid);
                FieldScope scope(m_ctx, "parent");
                if (it == m_list->indexById.end()) m_ctx.Fail(fmt::format("no object with id {} in this file", pid));
                plan.parent = it->second;
            }
        }
        // Walks up from each object once all parents are set, since a loop can't be seen while
        // links are still being filled in.
        for (std::size_t i = 0; i < m_list->objects.size(); ++i) {
            const ObjectPlan& plan = m_list->objects[i];
            m_ctx.At(m_list->file, ObjectLabel(plan.id));
            int at = plan.parent;
            for (std::size_t steps = 0; at >= 0; ++steps) {
                // With parents 0→1 and 1→0, the walk from 0 comes back to 0 and fails. With 0→1,
                // 1→2 and 2→1 it would circle without meeting 0, so the step count ends it. A
                // sound chain has fewer steps than there are objects and doesn't reach that limit.
                if (at == static_cast<int>(i) || steps > m_list->objects.size()) m_ctx.Fail("its parents loop back to it");
                at = m_list->objects[static_cast<std::size_t>(at)].parent;
            }
            // Checked here because `ReadObject` doesn't know the parent yet. Index 0 is a valid
            // parent, hence `>= 0`.
            if (plan.keepAlive && plan.parent >= 0) m_ctx.Fail("keepAlive applies to root objects only");
        }
    }

    // Must follow `LinkParents`. Loops are refused there, so a count of zero means the template
    // has no objects.
    void FindRoot() {
        m_ctx.At(m_list->file);
        int roots = 0;
        for (std::size_t i = 0; i < m_list->objects.size(); ++i)
            if (m_list->objects[i].parent < 0) {
                ++roots;
                // Overwritten by each further root, but the value is kept only if the count ends
                // at one.
                m_list->root = static_cast<int>(i);
            }
        if (roots != 1) m_ctx.Fail(fmt::format("a template needs exactly one root object, found {}", roots));
    }

    // Must stay declared before `m_ctx`, whose initializer reads the file name through it.
    std::shared_ptr<const JsonDocument> m_doc;
    ContentContext m_ctx;
    bool m_isTemplate;
    std::shared_ptr<ObjectList> m_list;
};

}  // namespace

std::shared_ptr<ObjectList> ObjectListParser::Parse(std::shared_ptr<const JsonDocument> document,
                                                    std::filesystem::path contentDir, bool isTemplate) {
    return Parser(std::move(document), std::move(contentDir), isTemplate).Run();
}

}  // namespace platform
