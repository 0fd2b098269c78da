/*
 * Loads a layer mask from JSON in each form it can be authored in and checks the resulting bits,
 * the error for an unknown name, and the bit queries. A small component carries the mask, so the
 * values pass through the real template and type registry. Layer names are resolved against
 * project settings that name layers 3 and 9.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/DataError.h"
#include "platform/data/Template.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneObject.h"
#include "support/SceneTestContext.h"

using platform::LayerMask;

namespace {

class MaskHolder : public platform::Component {
public:
    LayerMask m_Mask;
};

platform::ProjectSettings LayeredSettings() {
    platform::ProjectSettings s;
    s.layers[3] = "Water";
    s.layers[9] = "Falling";
    return s;
}

struct Context {
    test::SceneTestContext ctx{1.0f / 60.0f, LayeredSettings()};
    Context() {
        auto& r = platform::TypeRegistry::Global();
        // The registry is global and outlives each Context, so Once keeps a second test from
        // registering the type again. It must be registered before Load names it in JSON.
        if (r.Once("test.MaskHolder")) r.Component<MaskHolder>("TestMaskHolder").Field("m_Mask", &MaskHolder::m_Mask);
    }
    LayerMask Load(const std::string& authored) {
        // The authored text is pasted in as raw JSON, so a string value has to bring its own
        // quotes.
        const std::string json = R"({"objects": [{"id": 1, "name": "Holder", "components": [{"type": "TestMaskHolder", "m_Mask": )" +
                                 authored + "}]}]}";
        return platform::Template::FromString(json, "Mask.json")->Instantiate(ctx.World()).GetComponent<MaskHolder>()->m_Mask;
    }
};

}  // namespace

TEST(LayerMask, AuthoredAsANumberANameOrAListOfNames) {
    Context c;
    const struct {
        const char* authored;
        int bits;
    } cases[] = {
        {"6", 6},
        {R"("Falling")", 1 << 9},
        {R"(["Water", "Falling"])", (1 << 3) | (1 << 9)},
        {R"(["Default"])", 1},
        {"[]", 0},
    };
    for (const auto& k : cases) EXPECT_EQ(c.Load(k.authored).value, k.bits) << k.authored;
}

TEST(LayerMask, AnUnknownLayerNameFailsTheLoadNamingTheField) {
    Context c;
    try {
        c.Load(R"(["Water", "Lava"])");
        FAIL() << "loaded";
    } catch (const platform::DataError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("unknown layer \"Lava\""), std::string::npos) << what;
        EXPECT_NE(what.find("m_Mask"), std::string::npos) << what;
        EXPECT_NE(what.find("Mask.json"), std::string::npos) << what;
    }
}

TEST(LayerMask, ContainsItsLayersAndConvertsToTheQueryBits) {
    // Bit 31 is the sign bit of an int, so the shift is done unsigned and then cast.
    const LayerMask mask = (1 << 3) | static_cast<int>(1u << 31);
    EXPECT_TRUE(mask.Contains(3));
    EXPECT_TRUE(mask.Contains(31));
    EXPECT_FALSE(mask.Contains(4));
    // Shifting by -1 or 32 is undefined in C++, so indexes outside 0..31 have to be answered
    // without a shift.
    EXPECT_FALSE(mask.Contains(-1));
    EXPECT_FALSE(mask.Contains(32));
    const int bits = mask;
    EXPECT_EQ(bits, mask.value);
}
