/*
 * Checks how a renderer shares a material until someone asks for a private copy, and what unset
 * properties read as. GetMaterial creates the copy on demand and makes the renderer draw with it,
 * while SetMaterial puts another material in its place. Edits to a copy must not reach the shared
 * material or other renderers that use it.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "support/SceneTestContext.h"

using platform::Material;
using platform::MeshRenderer;

TEST(Material, PerRendererCopyLeavesTheSharedOneAlone) {
    test::SceneTestContext ctx;
    Material shared;
    shared.SetAssetPath("materials/Product");
    shared.SetColor({1, 0, 0, 1});
    shared.SetFloat("_Smoothness", 0.25f);
    auto& a = ctx.World().CreateObject("A").AddComponent<MeshRenderer>();
    auto& b = ctx.World().CreateObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(&shared);
    b.SetSharedMaterial(&shared);

    // The first call makes the copy and later calls return the same one, so edits made through
    // separate calls add up.
    Material& own = a.GetMaterial();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(&a.GetMaterial(), &own) << "made once";
    EXPECT_EQ(own.Name(), "materials/Product (Instance)");
    // Set without a name above and read by name here: both reach the same colour property.
    EXPECT_EQ(own.GetColor("_BaseColor"), glm::vec4(1, 0, 0, 1)) << "starts as a copy";
    EXPECT_FLOAT_EQ(own.GetFloat("_Smoothness"), 0.25f);

    own.SetColor("_BaseColor", {0, 1, 0, 1});
    own.SetFloat("_Smoothness", 0.9f);
    EXPECT_EQ(shared.Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(shared.GetFloat("_Smoothness"), 0.25f);
    EXPECT_EQ(b.SharedMaterial(), &shared);
    EXPECT_EQ(a.SharedMaterial(), &own) << "draws with its copy";

    // Swapping the material drops the copy.
    Material other;
    a.SetMaterial(&other);
    EXPECT_FALSE(a.HasMaterialInstance());
    EXPECT_EQ(a.SharedMaterial(), &other);
}

TEST(Material, MissingPropertiesReadAsDefaults) {
    Material m;
    EXPECT_FALSE(m.HasColor("_BaseColor"));
    // An unset colour reads as opaque white and an unset float as zero, so callers need HasColor
    // or HasFloat to tell unset from set.
    EXPECT_EQ(m.GetColor("_BaseColor"), glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(m.GetFloat("_Glow"), 0.0f);
    m.SetFloat("_Glow", 2.0f);
    EXPECT_TRUE(m.HasFloat("_Glow"));
    test::SceneTestContext ctx;
    auto& r = ctx.World().CreateObject("R").AddComponent<MeshRenderer>();
    r.GetMaterial().SetColor({0, 0, 1, 1});  // no material at all: an empty private one
    EXPECT_EQ(r.SharedMaterial()->Color(), glm::vec4(0, 0, 1, 1));
}
