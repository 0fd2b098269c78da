/*
 * Drives the Character and Widget animator controllers, read from the content source tree, and
 * checks the states they reach and the events they raise. Load keeps the parsed controllers for
 * the whole process, while each test builds its own SceneTestContext, object and Animator. A test
 * sets parameters, steps frames of a fixed length, then reads the current state name or the
 * recorded calls. The context has to exist before Load runs, since it registers what the loader
 * looks up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonFixture.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/data/TypeRegistry.h"
#include "support/SceneTestContext.h"

using platform::Animator;
using platform::AnimatorController;

namespace {

// Push and PushFinished carry the frame number because a test checks when they fire.
// ShowFallParticle is checked for how often it comes, so it has none.
class CharacterCallbacks : public platform::Component {
public:
    std::vector<std::string> calls;
    void Push() { calls.push_back("Push@" + std::to_string(platform::Time::frameCount())); }
    void PushFinished() { calls.push_back("PushFinished@" + std::to_string(platform::Time::frameCount())); }
    void ShowFallParticle() { calls.push_back("ShowFallParticle"); }
};

AnimatorController& Load(const char* name) {
    // Loaded once per process, as the game's assets are.
    static std::map<std::string, std::unique_ptr<AnimatorController>> loaded;
    // A reference into the map, so filling the slot below also stores the controller for later
    // calls with the same name.
    auto& slot = loaded[name];
    if (!slot) {
        slot = std::make_unique<AnimatorController>();
        test::JsonFixture fx;
        fx.LoadAssetFile(*slot, "AnimatorController", std::string(CARTBRAWL_SOURCE_CONTENT) + "/assets/animators/" + name + ".json");
    }
    return *slot;
}

struct Character {
    explicit Character(test::SceneTestContext& ctx) {
        auto& r = platform::TypeRegistry::Global();
        // The registry is global and outlives a test, while a Character is built many times, so
        // the registration sits behind a one-time key.
        if (r.Once("test-character-callbacks"))
            r.Component<CharacterCallbacks>("TestCharacterCallbacks")
                .Method("Push", &CharacterCallbacks::Push)
                .Method("PushFinished", &CharacterCallbacks::PushFinished)
                .Method("ShowFallParticle", &CharacterCallbacks::ShowFallParticle);
        auto& o = ctx.World().CreateObject("Model");
        // On the same object as the Animator, whose animation events reach these methods by their
        // registered names.
        callbacks = &o.AddComponent<CharacterCallbacks>();
        animator = &o.AddComponent<Animator>();
        animator->SetController(&Load("Character"));
    }
    std::string_view State() const { return animator->GetCurrentAnimatorStateInfo().Name(); }
    CharacterCallbacks* callbacks;
    Animator* animator;
};

}  // namespace

TEST(ContentControllers, DeclareTheParametersTheGameWrites) {
    test::SceneTestContext ctx;  // registers the types the loader needs
    AnimatorController& character = Load("Character");
    for (const char* p : {"Speed", "SpeedMultiplier", "Carrying", "IsFalling", "FallFront", "Push", "IntroAnimation", "Intro",
                          "StartTime", "Angry"})
        EXPECT_GE(character.ParameterIndex(p), 0) << p;
    AnimatorController& widget = Load("Widget");
    for (const char* p : {"Hide", "Show", "Bump", "Upgrade"}) EXPECT_GE(widget.ParameterIndex(p), 0) << p;
}

TEST(ContentControllers, CharacterRunsCarriesAndPushesWithItsEvents) {
    test::SceneTestContext ctx(0.0625f);  // exact in binary, so frame edges are exact
    Character c(ctx);
    ctx.Step(1);
    EXPECT_EQ(c.State(), "Idle");
    c.animator->SetFloat("Speed", 4.0f);
    ctx.Step(1);
    EXPECT_EQ(c.State(), "Run");
    c.animator->SetBool("Carrying", true);
    ctx.Step(1);
    EXPECT_EQ(c.State(), "CarryRun");
    c.animator->SetBool("Carrying", false);
    c.animator->SetFloat("Speed", 0.0f);
    ctx.Step(3);
    EXPECT_EQ(c.State(), "Idle");

    // Six frames have run by now (1 + 1 + 1 + 3), which is why the push begins in frame 7.
    c.animator->SetTrigger("Push");
    ctx.Step(1);  // frame 7 enters the push
    EXPECT_EQ(c.State(), "Push");
    ctx.Step(20);
    EXPECT_EQ(c.State(), "Idle");
    // Hit a quarter of a second in, the end at 0.6 s: each exactly once.
    EXPECT_EQ(c.callbacks->calls, (std::vector<std::string>{"Push@10", "PushFinished@16"}));
}

TEST(ContentControllers, CharacterFallsToTheSideItWasHitFrom) {
    for (bool front : {true, false}) {
        test::SceneTestContext ctx(0.05f);
        Character c(ctx);
        c.animator->SetBool("FallFront", front);
        c.animator->SetBool("IsFalling", true);
        // 30 frames are 1.5 s, and in all that time the particle event must come exactly once.
        ctx.Step(30);
        EXPECT_EQ(c.State(), front ? "FallFront" : "FallBack");
        EXPECT_EQ(c.callbacks->calls, (std::vector<std::string>{"ShowFallParticle"}));
        c.animator->SetBool("IsFalling", false);
        ctx.Step(20);
        EXPECT_EQ(c.State(), "Idle");
    }
}

TEST(ContentControllers, APushInterruptedByAHitStillFinishes) {
    test::SceneTestContext ctx(0.05f);
    Character c(ctx);
    c.animator->SetTrigger("Push");
    // Two frames are 0.1 s, so the fall cuts in before the push's hit at 0.25 s.
    ctx.Step(2);
    c.animator->SetBool("FallFront", true);
    c.animator->SetBool("IsFalling", true);
    ctx.Step(30);
    EXPECT_EQ(c.State(), "FallFront");
    // Fatal on a mismatch, because the next check indexes into the list.
    ASSERT_EQ(c.callbacks->calls.size(), 3u);
    // rfind from position 0 is a prefix test, which leaves the frame number after the @ unchecked.
    EXPECT_EQ(c.callbacks->calls[1].rfind("PushFinished", 0), 0u);
}

TEST(ContentControllers, IntroPosesFollowTheChosenIndex) {
    const char* poses[] = {"Intro1", "Intro2", "Intro3"};
    for (int i = 0; i < 3; ++i) {
        test::SceneTestContext ctx(0.05f);
        Character c(ctx);
        c.animator->SetFloat("IntroAnimation", static_cast<float>(i));
        c.animator->SetBool("Intro", true);
        ctx.Step(2);
        EXPECT_EQ(c.State(), poses[i]);
        c.animator->SetBool("Intro", false);
        c.animator->SetFloat("Speed", 1.0f);
        c.animator->SetFloat("SpeedMultiplier", 0.8f);
        ctx.Step(3);
        EXPECT_EQ(c.State(), "Run");
    }
}

TEST(ContentControllers, WidgetTriggersPlayAndSettle) {
    test::SceneTestContext ctx(0.05f);
    auto& o = ctx.World().CreateObject("Label");
    auto& a = o.AddComponent<Animator>();
    a.SetController(&Load("Widget"));
    ctx.Step(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Shown"));
    a.SetTrigger("Hide");
    ctx.Step(10);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Hidden"));
    a.SetTrigger("Show");
    ctx.Step(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Show"));
    ctx.Step(10);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Shown"));
    a.SetTrigger("Bump");
    ctx.Step(2);
    a.SetTrigger("Bump");  // a second bump restarts the first
    ctx.Step(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Bump"));
    // One frame into the restarted 0.3 s bump gives 0.05 / 0.3, about 0.167. Had the second
    // trigger been ignored, three frames would have run and the value would be 0.5.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo().normalizedTime, 0.05f / 0.3f, 1e-4f);
    // Hidden, then shown again by deactivating its object: back to the default state.
    a.SetTrigger("Hide");
    ctx.Step(10);
    o.SetActive(false);
    o.SetActive(true);
    ctx.Step(1);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName("Shown"));
}
