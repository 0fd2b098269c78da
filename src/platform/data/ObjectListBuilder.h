#pragma once
#include <memory>
#include <vector>

#include "platform/data/ContentContext.h"
#include "platform/data/ObjectList.h"

namespace platform {

class SceneObject;
class World;

/// Creates the objects of an `ObjectList` in a world: objects and hierarchy first, then
/// components with their fields, then the scene's overrides of placed templates, then the
/// references, all inside one batch of the world, so `Awake`/`OnEnable` run only once
/// everything is set.
class ObjectListBuilder : public ContentContext {
public:
    /// The objects one list made, by their index in the list.
    struct Scope {
        const ObjectList* list = nullptr;
        std::vector<SceneObject*> objects;
        std::vector<std::unique_ptr<Scope>> nested;  // the template's own objects, for placements
        SceneObject* Find(int id) const;
        SceneObject* Root() const;
    };

    /// Builds `list` into a detached world and throws it away: every error the real
    /// build could meet is met here. Throws `DataError`. Needs a running engine.
    static void Check(const ObjectList& list);
    /// Builds `list` into `world` under `parent` and wakes it. A checked list cannot fail;
    /// anything unforeseen is logged.
    static std::unique_ptr<Scope> Instantiate(const ObjectList& list, World& world, SceneObject* parent);

    void DeferReference(const Json& value,
                        std::function<std::string(SceneObject&, const TypeInfo*)> apply) override;

private:
    ObjectListBuilder(World& world, const ObjectList& list);
    void Build(const ObjectList& list, SceneObject* parent, Scope& scope);
    void AddComponents(const ObjectList& list, const ObjectPlan& plan, SceneObject& object);
    void ApplyOverride(const ObjectList& list, const ObjectPlan& plan, const OverridePlan& ov, Scope& placed);
    void SetEnabled(Component& component, bool enabled);
    void LoadFields(Component& component, const std::vector<FieldValue>& fields);
    void Resolve();

    struct Pending {
        const Json* value;
        std::function<std::string(SceneObject&, const TypeInfo*)> apply;
        const Scope* scope;
        ErrorLocation where;
        const Component* target;  // the component and field whose value asked for it
        const FieldInfo* field;
    };
    World& m_world;
    const Scope* m_refScope = nullptr;
    const Component* m_loadingTarget = nullptr;
    const FieldInfo* m_loadingField = nullptr;
    std::vector<Pending> m_pending;
};

}  // namespace platform
