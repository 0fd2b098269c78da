/*
 * Checks button click listeners that are written in scene JSON and aim at a scene object instead
 * of a component. A valid scene is parsed, created in a world and clicked through its event. An
 * invalid one must already fail while it is parsed.
 */
#include <gtest/gtest.h>

#include "platform/core/DataError.h"
#include "platform/data/SceneData.h"
#include "platform/ui/Button.h"
#include "support/SceneTestContext.h"

namespace {

// A button whose click shows one panel and hides another, wired on the objects themselves.
constexpr const char* kScene = R"({"objects": [
  {"id": 1, "name": "Button", "components": [{"type": "Button", "m_OnClick": [
    {"ref": 2, "method": "SetActive", "arg": true},
    {"ref": 3, "method": "SetActive", "arg": false}]}]},
  {"id": 2, "name": "Shown", "active": false},
  {"id": 3, "name": "Hidden"}
]})";

TEST(AuthoredObjectListener, SetActiveOnTheObjectItself) {
    test::SceneTestContext ctx;
    auto scene = platform::SceneData::FromString(kScene, "listener-fixture")->Create(ctx.World());
    // Object 2 starts inactive and object 3 active, so both constants have a visible effect.
    scene.Find(1)->GetComponent<platform::Button>()->m_OnClick.Invoke();
    EXPECT_TRUE(scene.Find(2)->ActiveSelf());
    EXPECT_FALSE(scene.Find(3)->ActiveSelf());
}

TEST(AuthoredObjectListener, AnyOtherObjectMethodIsABadFile) {
    test::SceneTestContext ctx;
    const char* bad = R"({"objects": [{"id": 1, "components": [{"type": "Button", "m_OnClick": [
      {"ref": 1, "method": "Destroy"}]}]}]})";
    try {
        platform::SceneData::FromString(bad, "bad-listener");
        // Reached if parsing did not throw; FAIL records the failure and leaves the test.
        FAIL() << "loaded";
    } catch (const platform::DataError& e) {
        EXPECT_NE(std::string(e.what()).find("can only call \"SetActive\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("bad-listener"), std::string::npos) << e.what();
    }
}

}  // namespace
