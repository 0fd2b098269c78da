#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AuthoredEvent.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "platform/scene/World.h"
#include "support/SceneTestContext.h"

using namespace platform;

namespace {
std::vector<std::string> g_calls;

class Recorder : public Behaviour {
public:
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
    void Ping() { g_calls.push_back(tag + ".Ping"); }
    Sequence Waits(float s) {
        g_calls.push_back(tag + ".seq0");
        co_await WaitSeconds{s};
        g_calls.push_back(tag + ".seq1 t=" + std::to_string(Time::frameCount()));
    }
};

void Register() {
    if (TypeRegistry::Global().Once("test.Recorder"))
        TypeRegistry::Global().Component<Recorder>("Recorder").Method("Ping", &Recorder::Ping);
}
}  // namespace

TEST(Lifecycle, SmokeOrderOnActiveObject) {
    test::SceneTestContext ctx;
    Register();
    g_calls.clear();
    SceneObject& o = ctx.World().CreateObject("a");
    auto& r = o.AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    ctx.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update"}));
    g_calls.clear();
    r.StartSequence(r.Waits(0.05f));
    r.Invoke("Ping", 0.0f);
    ctx.Step(4);
    ctx.World().Destroy(o);
    EXPECT_EQ(ctx.World().FindByName("a"), nullptr);
    ctx.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.seq0", "r.Update", "r.Ping", "r.Update", "r.Update",
                                                 "r.seq1 t=4", "r.Update", "r.OnDisable", "r.OnDestroy"}));
}
