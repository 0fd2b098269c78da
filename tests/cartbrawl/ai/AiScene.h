#pragma once
// Small arenas for the AI tests, written as scene text over the shipped templates: a floor
// with a walkable mesh, and whatever rivals, players, products, drop areas and spawners a
// test lists. Shared by the AI unit tests and the scenario tests.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "cartbrawl/character/Character.h"
#include "cartbrawl/product/ProductGrabber.h"
#include "platform/core/Random.h"
#include "platform/engine/Content.h"
#include "platform/data/SceneData.h"
#include "platform/data/SceneInstance.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/scene/SceneObject.h"
#include "support/SceneTestContext.h"
#include "support/TempDataFolder.h"

namespace aitest {

/// One physics step per frame, so times in the tests are whole numbers of frames.
inline constexpr float kDt = 0.02f;

/// A 30 x 30 m floor that bakes the walkable mesh, then `objects` (comma-separated scene
/// objects; ids from 10 up).
inline std::string ArenaScene(const std::string& objects) {
    return R"({"objects": [
      {"id": 1, "name": "Floor", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "m_Size": [30, 1, 30]}, {"type": "NavMeshSurface"}]})" +
           (objects.empty() ? std::string() : ",\n" + objects) + "]}";
}

/// An object placing template `name` at `position`, with raw `overrides` entries.
inline std::string Place(int id, const std::string& name, const glm::vec3& position, const std::string& overrides = "",
                         const std::string& objectName = "") {
    std::string s = "{\"id\": " + std::to_string(id) + ", \"template\": \"" + name + "\"";
    if (!objectName.empty()) s += ", \"name\": \"" + objectName + "\"";
    s += ", \"position\": [" + std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
         std::to_string(position.z) + "]";
    if (!overrides.empty()) s += ", \"overrides\": [" + overrides + "]";
    return s + "}";
}

/// The drop area template for team `team` (1..4).
inline std::string DropAreaOf(int id, int team, const glm::vec3& position) {
    return Place(id, "DropArea", position,
                 R"({"component": "TeamScore", "m_CharacterTeam": {"asset": "teams/Team)" + std::to_string(team) + "\"}}");
}

/// A rival from template `name` of team `team` whose own drop area is object `dropArea`,
/// with further raw overrides of its personality `personality`.
inline std::string Rival(int id, const std::string& name, int team, int dropArea, const glm::vec3& position,
                         const std::string& personality = "", const std::string& personalityFields = "") {
    std::string overrides = R"({"component": "CharacterAI", "m_DropArea": {"ref": )" + std::to_string(dropArea) +
                            R"(}, "m_CharacterTeam": {"asset": "teams/Team)" + std::to_string(team) + "\"}}";
    if (!personality.empty())
        overrides += R"(, {"component": ")" + personality + "\"" +
                     (personalityFields.empty() ? std::string() : ", " + personalityFields) + "}";
    return Place(id, name, position, overrides, "Rival" + std::to_string(id));
}

class AiScene {
public:
    explicit AiScene(const std::string& objects, std::uint64_t seed = 7) {
        platform::Random::Seed(seed);
        platform::LoadContent(ctx.Engine(), CARTBRAWL_SOURCE_CONTENT);
        scene = platform::SceneData::FromString(ArenaScene(objects), "ai-fixture")->Create(ctx.World());
        // Made outside a scene load, so the mesh is baked here.
        if (auto* surface = Object(1).GetComponent<platform::NavMeshSurface>(); !surface || !surface->Bake())
            ADD_FAILURE() << "the arena has no walkable mesh";
        // Products settle on the floor and become grabbable; components start.
        ctx.StepSeconds(0.6f);
    }
    AiScene(const AiScene&) = delete;
    AiScene& operator=(const AiScene&) = delete;

    platform::SceneObject& Object(int id) {
        platform::SceneObject* o = scene.Find(id);
        if (!o) ADD_FAILURE() << "no object " << id;
        return *o;
    }
    template <class T>
    T* Get(int id) {
        T* c = Object(id).GetComponent<T>();
        if (!c) ADD_FAILURE() << "object " << id << " lacks the component";
        return c;
    }
    /// The grabber of the character placed as `id` (it sits on a child object).
    com::zarvo::cartbrawl::product::ProductGrabber* GrabberOf(int id) {
        auto* character = Get<com::zarvo::cartbrawl::character::Character>(id);
        return character ? character->ProductGrabber() : nullptr;
    }
    glm::vec3 Position(int id) { return Object(id).GetTransform().Position(); }
    float Now() { return static_cast<float>(ctx.Engine().GameTime()); }

    test::SceneTestContext ctx{kDt};
    platform::SceneInstance scene;

private:
    test::TempDataFolder m_data{"ai-scene"};
};

/// Horizontal distance, for destinations that the walkable mesh moved a little up or down.
inline float Flat(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace aitest
