/*
 * Tests a countdown that shows whole seconds on a label, tells its listeners each new number and
 * calls back at zero, together with a modifier that restyles a label once the count has come down
 * to a threshold. The fixture builds both from a JSON scene and stores each told number with its
 * frame, so that timing can be checked as well as order. Tests start a count, step the context at
 * 60 frames a second and compare. The first number is told inside StartCountdown, so updates[0]
 * exists before any stepping.
 */
#include <functional>

#include <gtest/gtest.h>

#include "cartbrawl/ui/CountdownUI.h"
#include "cartbrawl/ui/CountdownUIModifier.h"
#include "platform/data/SceneData.h"
#include "platform/ui/TextLabel.h"
#include "support/SceneTestContext.h"

using com::zarvo::cartbrawl::ui::CountdownUI;

namespace {

// A countdown labelled by its own text, with a modifier restyling a second label at 2 s.
std::string Scene(bool scale) {
    // The countdown's object begins inactive, so StartCountdown has to activate it. `scale` is
    // written into the JSON as true or false.
    return std::string(R"({"objects": [
      {"id": 1, "name": "Countdown", "active": false, "components": [
        {"type": "TextLabel"},
        {"type": "CountdownUI", "m_CounterLabel": {"ref": 1, "component": "TextLabel"}, "m_DoScaleAnimation": )") +
           (scale ? "true" : "false") + R"(},
        {"type": "CountdownUIModifier", "m_Number": {"ref": 2, "component": "TextLabel"}, "m_SecondsToTrigger": 2,
         "m_NewScale": [2, 2, 2], "m_NewColor": "#FF0000"}]},
      {"id": 2, "name": "Number", "components": [{"type": "TextLabel", "m_Color": "#FFFFFF"}]}
    ]})";
}

struct Fixture {
    explicit Fixture(bool scale = false) {
        scene = platform::SceneData::FromString(Scene(scale), "countdown-fixture")->Create(ctx.World());
        countdown = scene.Find(1)->GetComponent<CountdownUI>();
        label = scene.Find(1)->GetComponent<platform::TextLabel>();
        countdown->OnUpdate.Add(this, [this](int s) { updates.push_back({s, ctx.Engine().FrameCount()}); });
        ctx.Step();
    }
    test::SceneTestContext ctx;
    platform::SceneInstance scene;
    CountdownUI* countdown = nullptr;
    platform::TextLabel* label = nullptr;
    std::vector<std::pair<int, int>> updates;  // seconds, frame
};

TEST(CountdownUITest, CountsDownOneSecondAtATimeAndFinishesInTheFrameOfZero) {
    Fixture f;
    int finished = 0, finishedFrame = -1;
    const int start = f.ctx.Engine().FrameCount();
    f.countdown->StartCountdown(3, [&] {
        ++finished;
        finishedFrame = f.ctx.Engine().FrameCount();
    });
    ASSERT_EQ(f.updates.size(), 1u);  // told before StartCountdown returns
    EXPECT_EQ(f.updates[0].first, 3);
    EXPECT_EQ(f.label->Text(), "3");
    EXPECT_TRUE(f.scene.Find(1)->ActiveSelf());
    f.ctx.StepSeconds(3.1f);
    ASSERT_EQ(f.updates.size(), 4u);
    // Update i carries the number 3 - i and comes i seconds after the start: 2 near frame 60, 1
    // near 120 and 0 near 180, each within 3 frames.
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(f.updates[static_cast<std::size_t>(i)].first, 3 - i);
        EXPECT_NEAR(f.updates[static_cast<std::size_t>(i)].second - start, 60 * i, 3);
    }
    EXPECT_EQ(finished, 1);
    // The callback belongs to the same frame in which listeners are told 0; there is no extra
    // frame between them.
    EXPECT_EQ(finishedFrame, f.updates[3].second);
    EXPECT_EQ(f.label->Text(), "1");  // 0 is never shown
    EXPECT_FALSE(f.scene.Find(1)->ActiveSelf());
}

TEST(CountdownUITest, ZeroFinishesAtOnceAndLeavesTheObjectInactive) {
    Fixture f;
    int finished = 0;
    f.countdown->StartCountdown(0, [&] { ++finished; });
    // The callback has already run inside StartCountdown; the five frames stepped afterwards show
    // that it isn't called a second time.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(f.scene.Find(1)->ActiveSelf());
    f.ctx.Step(5);
    EXPECT_EQ(finished, 1);
}

TEST(CountdownUITest, ScaleAnimationShrinksOverTheLastThreeTenths) {
    struct Case {
        bool animated;
        float at;  // seconds into the first second
        float scale;
    };
    // The shrink fills 0.7 to 1.0 s of each second: at 0.5 s the scale is still 1, at 0.85 s half
    // the time is gone and so is half the size, and without the animation it stays 1.
    for (const Case c : {Case{true, 0.5f, 1.0f}, Case{true, 0.85f, 0.5f}, Case{false, 0.85f, 1.0f}}) {
        SCOPED_TRACE(c.at);
        Fixture f(c.animated);
        f.countdown->StartCountdown(2, {});
        // 0.85 * 60 - 1 is 50 frames, about 0.83 s. An even shrink gives roughly 0.56 there, which
        // the margin of 0.07 around 0.5 allows for.
        f.ctx.Step(static_cast<int>(c.at * 60.0f) - 1);
        EXPECT_NEAR(f.label->GetTransform().LocalScale().x, c.scale, 0.07f);
    }
}

TEST(CountdownUITest, APauseLetsTheRunningSecondFinishThenHolds) {
    Fixture f;
    int finished = 0;
    f.countdown->StartCountdown(2, [&] { ++finished; });
    f.ctx.StepSeconds(0.5f);
    f.countdown->PauseCountdown();
    f.ctx.StepSeconds(3.0f);
    // The second of the number 2 runs out during the pause, but neither the listeners nor the
    // label get the 1.
    EXPECT_EQ(f.updates.size(), 1u);
    EXPECT_EQ(f.label->Text(), "2");
    f.countdown->ResumeCountdown();
    // The running second was used up during the pause, so 1 follows right after resuming and needs
    // one more second; 1.1 s is therefore enough to finish.
    f.ctx.StepSeconds(1.1f);
    EXPECT_EQ(finished, 1);
}

TEST(CountdownUITest, ModifierRestylesOnceAtTheThresholdAndRestoresOnReenable) {
    Fixture f;
    auto* number = f.scene.Find(2)->GetComponent<platform::TextLabel>();
    f.countdown->StartCountdown(3, {});
    // The count still stands at 3, above the threshold of 2, so the label keeps its look.
    f.ctx.StepSeconds(0.5f);
    EXPECT_EQ(number->GetTransform().LocalScale(), glm::vec3(1.0f));
    f.ctx.StepSeconds(1.0f);  // told 2
    EXPECT_EQ(number->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_EQ(number->Color(), glm::vec4(1, 0, 0, 1));
    f.ctx.StepSeconds(2.0f);  // finished: the countdown's object went inactive
    // Starting again activates the object, and that restores the label within this call: the
    // checks below run without a step.
    f.countdown->StartCountdown(3, {});
    EXPECT_EQ(number->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(number->Color(), glm::vec4(1.0f));
    // The new count has passed 2 again by now, so a modifier that still listened would have
    // restyled the label.
    f.ctx.StepSeconds(2.0f);  // no longer listening: the look stays restored
    EXPECT_EQ(number->GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace

namespace {

TEST(CountdownUITest, StartedWhileStillHeldItShowsItsFirstNumberForASecondThenHolds) {
    Fixture f;
    f.countdown->PauseCountdown();  // left over from an earlier pause: a new start keeps it
    int finished = 0;
    f.countdown->StartCountdown(2, [&] { ++finished; });
    f.ctx.StepSeconds(0.9f);
    EXPECT_EQ(f.label->Text(), "2");
    f.ctx.StepSeconds(3.0f);
    EXPECT_EQ(f.updates.size(), 1u);
    EXPECT_EQ(f.label->Text(), "2");
    f.countdown->ResumeCountdown();
    // Two frames are enough for the 1 to appear, because the first number's second ran out long
    // before the resume.
    f.ctx.Step(2);
    ASSERT_EQ(f.updates.size(), 2u);
    EXPECT_EQ(f.updates[1].first, 1);
    EXPECT_EQ(f.label->Text(), "1");
    f.ctx.StepSeconds(1.1f);
    EXPECT_EQ(finished, 1);
}

// The modifier restyles the countdown's own number: the scale reset that opens each second
// comes after the update, so only the colour stays.
TEST(CountdownUITest, AModifierOnTheCountdownsOwnLabelKeepsOnlyItsColour) {
    // Builds its own scene instead of using Fixture, since the object has to be active from the
    // start and the modifier has to point at the countdown's own label.
    test::SceneTestContext ctx;
    constexpr const char* kOwnLabel = R"({"objects": [
      {"id": 1, "name": "Countdown", "components": [
        {"type": "TextLabel", "m_Color": "#FFFFFF"},
        {"type": "CountdownUI", "m_CounterLabel": {"ref": 1, "component": "TextLabel"}},
        {"type": "CountdownUIModifier", "m_Number": {"ref": 1, "component": "TextLabel"}, "m_SecondsToTrigger": 10,
         "m_NewScale": [2, 2, 2], "m_NewColor": "#FF0000"}]}
    ]})";
    platform::SceneInstance scene = platform::SceneData::FromString(kOwnLabel, "own-label")->Create(ctx.World());
    ctx.Step();  // the modifier listens from its first frame on
    auto* countdown = scene.Find(1)->GetComponent<CountdownUI>();
    auto* label = scene.Find(1)->GetComponent<platform::TextLabel>();
    // (count, restyled at once inside StartCountdown)
    countdown->StartCountdown(5, {});
    EXPECT_EQ(label->Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(label->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(label->Text(), "5");
}

}  // namespace

namespace {

TEST(CountdownUITest, ACountRestartedFromItsOwnFinishRunsToItsEnd) {
    Fixture f;
    int finished = 0;
    // Declared before it is assigned so that the lambda can pass itself on. It captures by
    // reference, so `again` and `finished` must live until the last count has ended.
    std::function<void()> again;
    again = [&] {
        ++finished;
        // Restarts after the first finish alone; without the condition the counts would follow
        // each other without end.
        if (finished == 1) f.countdown->StartCountdown(2, again);  // the display is needed again at once
    };
    f.countdown->StartCountdown(1, again);
    f.ctx.StepSeconds(1.05f);
    EXPECT_EQ(finished, 1);
    // Finishing also makes the object inactive. If that happened after the callback, it would
    // switch off the count that the callback has just started.
    ASSERT_TRUE(f.countdown->Object().ActiveSelf());
    EXPECT_EQ(f.countdown->CounterLabel()->Text(), "2");
    f.ctx.StepSeconds(1.0f);
    EXPECT_EQ(f.countdown->CounterLabel()->Text(), "1");
    // About 3.05 s in total: one second for the first count and two for the second, whose finish
    // restarts nothing, so the object goes inactive.
    f.ctx.StepSeconds(1.0f);
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(f.countdown->Object().ActiveSelf());
}

}  // namespace
