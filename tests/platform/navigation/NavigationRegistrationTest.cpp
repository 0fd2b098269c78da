/*
 * Checks that the navigation components can be filled from JSON by their registered names. Load
 * looks up the type and then each field in the global TypeRegistry and lets the field write into a
 * live component; the tests read the values back through the public getters. PlainFields is the
 * context the fields are loaded with, and it throws on whatever a plain number does not need.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "platform/data/TypeRegistry.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "support/SceneTestContext.h"

using namespace platform;

namespace {

/// Just enough of a loader for plain number fields.
class PlainFields : public LoadContext {
public:
    // Reports by throwing, as the function may not return; gtest turns the exception into a test
    // failure.
    [[noreturn]] void Fail(std::string_view message) override { throw std::runtime_error(std::string(message)); }
    void DeferReference(const Json&, std::function<std::string(SceneObject&, const TypeInfo*)>) override {
        Fail("no references here");
    }
    DataAsset& LoadAsset(const Json&) override { throw std::runtime_error("no assets here"); }
    Template& LoadTemplate(const Json&) override { throw std::runtime_error("no templates here"); }
    const TypeRegistry& Registry() const override { return TypeRegistry::Global(); }
    void EnterField(std::string_view) override {}
    void LeaveField() override {}
};

// The instance check comes before the fields are loaded, since they write into the component as
// the named type. A failed ASSERT leaves just this function, so the calling test goes on to its
// own checks.
void Load(Component& c, const char* typeName, const Json& fields) {
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    ASSERT_NE(type, nullptr) << typeName;
    ASSERT_TRUE(type->isInstance(c));
    PlainFields ctx;
    for (const auto& [name, value] : fields.items()) {
        const FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->load(c, value, ctx);
    }
}

}  // namespace

TEST(NavigationRegistration, AgentFieldsLoad) {
    test::SceneTestContext ctx;
    auto& agent = ctx.World().CreateObject("a").AddComponent<NavMeshAgent>();
    // Whole numbers such as 720 and 40 are mixed with fractions, so a float field has to accept a
    // JSON integer too.
    Load(agent, "NavMeshAgent",
         Json{{"m_Speed", 6.5}, {"m_AngularSpeed", 720}, {"m_Acceleration", 40}, {"m_StoppingDistance", 0.25},
              {"m_Radius", 0.4}, {"m_Height", 1.6}});
    EXPECT_FLOAT_EQ(agent.Speed(), 6.5f);
    EXPECT_FLOAT_EQ(agent.AngularSpeed(), 720.0f);
    EXPECT_FLOAT_EQ(agent.Acceleration(), 40.0f);
    EXPECT_FLOAT_EQ(agent.StoppingDistance(), 0.25f);
    EXPECT_FLOAT_EQ(agent.Radius(), 0.4f);
    EXPECT_FLOAT_EQ(agent.Height(), 1.6f);
}

TEST(NavigationRegistration, SurfaceSettingsLoad) {
    test::SceneTestContext ctx;
    auto& surface = ctx.World().CreateObject("s").AddComponent<NavMeshSurface>();
    Load(surface, "NavMeshSurface",
         Json{{"m_AgentRadius", 0.3}, {"m_AgentHeight", 1.5}, {"m_MaxClimb", 0.2}, {"m_MaxSlope", 30},
              {"m_CellSize", 0.1}, {"m_CellHeight", 0.05}});
    // The fields are read back as one settings struct, which shows that each reached its own
    // member.
    const NavMeshBuildSettings s = surface.Settings();
    EXPECT_FLOAT_EQ(s.agentRadius, 0.3f);
    EXPECT_FLOAT_EQ(s.agentHeight, 1.5f);
    EXPECT_FLOAT_EQ(s.maxClimb, 0.2f);
    EXPECT_FLOAT_EQ(s.maxSlope, 30.0f);
    EXPECT_FLOAT_EQ(s.cellSize, 0.1f);
    EXPECT_FLOAT_EQ(s.cellHeight, 0.05f);
    // Bake has to be registered as a method too, so that it can be found by name.
    EXPECT_NE(TypeRegistry::Global().Find("NavMeshSurface")->FindMethod("Bake"), nullptr);
}
