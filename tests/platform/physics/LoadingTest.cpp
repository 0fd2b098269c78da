/*
 * Loads physics components from JSON text and checks that authored values arrive and that bad ones
 * are refused. The first test builds a cart with a jointed crate from a Template, with a material
 * file written to disk beforehand, then reads the fields back and runs one step. The parameterised
 * test wraps a single faulty component in an otherwise plain object and expects a DataError while
 * the text is read, before anything is instantiated.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PhysicsScene.h"
#include "platform/core/DataError.h"
#include "platform/data/Template.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/physics/PhysicMaterial.h"

using namespace platform;
using namespace physics_test;

namespace {

// Returns the content root, not the materials folder: the asset name materials/Ice in kCart stands
// for assets/materials/Ice.json below it. The file is written anew on each call, and the temporary
// stream closes at the end of its statement, so the data is written out before the template is
// read.
std::filesystem::path ContentWithIce() {
    const std::filesystem::path dir = std::filesystem::path(CARTBRAWL_TEST_BINARY_DIR) / "physics_loading_content";
    std::filesystem::create_directories(dir / "assets" / "materials");
    std::ofstream(dir / "assets" / "materials" / "Ice.json")
        << R"({"type": "PhysicMaterial", "m_DynamicFriction": 0.05, "m_StaticFriction": 0.1, "m_Bounciness": 0.3,
              "m_FrictionCombine": "Minimum", "m_BounceCombine": "Maximum"})";
    return dir;
}

// The joint refers to the cart by its id. m_ZMotion is left out, which lets the test see the
// default, Free.
constexpr const char* kCart = R"({"objects": [
  {"id": 1, "name": "Cart", "position": [0, 1, 0], "components": [
    {"type": "Rigidbody", "m_Mass": 2, "m_Drag": 0.5, "m_UseGravity": false,
     "m_Constraints": ["FreezeRotation", "FreezePositionY"], "m_CollisionDetection": "Continuous"},
    {"type": "CapsuleCollider", "m_Radius": 0.4, "m_Height": 1.5, "m_Direction": 0, "m_Center": [0, 0.1, 0]}]},
  {"id": 2, "name": "Crate", "parent": 1, "position": [0, 1, 0], "components": [
    {"type": "BoxCollider", "m_Size": [0.5, 0.4, 0.3], "m_IsTrigger": true, "m_Material": {"asset": "materials/Ice"}},
    {"type": "Rigidbody", "m_IsKinematic": true},
    {"type": "ConfigurableJoint", "m_ConnectedBody": {"ref": 1}, "m_XMotion": "Locked", "m_YMotion": "Limited",
     "m_AngularZMotion": "Limited", "m_LinearLimit": {"limit": 0.2}, "m_AngularZLimit": {"limit": 5, "bounciness": 0},
     "m_MassScale": 2}]}
]})";

TEST(PhysicsLoading, AuthoredFieldsReachTheComponents) {
    PhysicsContext ctx;
    const auto templ = Template::FromString(kCart, "Cart.json", ContentWithIce());
    SceneObject& cart = templ->Instantiate(ctx.World());
    Rigidbody& rb = *cart.GetComponent<Rigidbody>();
    EXPECT_EQ(rb.Mass(), 2.0f);
    EXPECT_EQ(rb.Drag(), 0.5f);
    EXPECT_FALSE(rb.UseGravity());
    EXPECT_EQ(rb.Constraints(), RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionY);
    EXPECT_EQ(rb.CollisionDetection(), CollisionDetectionMode::Continuous);
    const CapsuleCollider& capsule = *cart.GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule.Direction(), 0);
    EXPECT_EQ(capsule.Height(), 1.5f);
    EXPECT_EQ(capsule.Center(), glm::vec3(0, 0.1f, 0));

    SceneObject& crate = *cart.Child(0);
    const BoxCollider& box = *crate.GetComponent<BoxCollider>();
    EXPECT_TRUE(box.IsTrigger());
    EXPECT_EQ(box.Size(), glm::vec3(0.5f, 0.4f, 0.3f));
    // A fatal check, since the next lines read through the pointer.
    ASSERT_NE(box.SharedMaterial(), nullptr);
    EXPECT_EQ(box.SharedMaterial()->m_FrictionCombine, PhysicMaterialCombine::Minimum);
    EXPECT_FLOAT_EQ(box.SharedMaterial()->m_Bounciness, 0.3f);
    EXPECT_TRUE(crate.GetComponent<Rigidbody>()->IsKinematic());
    const ConfigurableJoint& joint = *crate.GetComponent<ConfigurableJoint>();
    // The id must lead to the body of this very instance, not just to some Rigidbody.
    EXPECT_EQ(joint.ConnectedBody(), &rb);
    EXPECT_EQ(joint.XMotion(), ConfigurableJointMotion::Locked);
    EXPECT_EQ(joint.YMotion(), ConfigurableJointMotion::Limited);
    EXPECT_EQ(joint.ZMotion(), ConfigurableJointMotion::Free);
    // An exact comparison works for 0.2 because the parsed number has to round to the same float
    // as the literal.
    EXPECT_EQ(joint.LinearLimit().limit, 0.2f);
    EXPECT_EQ(joint.AngularZLimit().limit, 5.0f);
    EXPECT_EQ(joint.MassScale(), 2.0f);

    ctx.Steps(1);
    EXPECT_TRUE(joint.IsBuilt());
}

struct BadField {
    const char* name;
    const char* component;
    // Text the error must contain: the bad word where a value is unknown, otherwise the name of
    // the field or key.
    const char* mention;
};

const BadField kBadFields[] = {
    {"UnknownConstraint", R"({"type": "Rigidbody", "m_Constraints": ["FreezeEverything"]})", "FreezeEverything"},
    {"ZeroMass", R"({"type": "Rigidbody", "m_Mass": 0})", "m_Mass"},
    {"CapsuleAxisOutOfRange", R"({"type": "CapsuleCollider", "m_Direction": 3})", "m_Direction"},
    {"UnknownJointMotion", R"({"type": "ConfigurableJoint", "m_XMotion": "Loose"})", "Loose"},
    {"UnknownLimitKey", R"({"type": "ConfigurableJoint", "m_LinearLimit": {"spring": 1}})", "spring"},
};

class PhysicsLoadingErrors : public ::testing::TestWithParam<BadField> {};

TEST_P(PhysicsLoadingErrors, NameTheField) {
    PhysicsContext ctx;
    const std::string json = std::string(R"({"objects": [{"id": 1, "name": "Thing", "components": [)") +
                             GetParam().component + "]}]}";
    try {
        Template::FromString(json, "Bad.json");
        // Reached only if loading did not throw. FAIL returns from the test, and an exception of
        // another type is not caught here, so it fails the test too.
        FAIL() << "loaded";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mention), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Bad.json"), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PhysicsLoadingErrors, ::testing::ValuesIn(kBadFields),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
