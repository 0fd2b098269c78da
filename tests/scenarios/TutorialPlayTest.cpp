// The tutorial ("Level 1") played headless by a finger that only follows the marker: grab the
// products it points at, drop them home, steal the rival's stack that then appears, drop it
// home; the match ends there and the result screen shows.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Level1Scene.h"
#include "cartbrawl/tutorial/TutorialController.h"
#include "cartbrawl/tutorial/TutorialMarkerController.h"

namespace {

using namespace level1;
namespace tu = com::zarvo::cartbrawl::tutorial;

TEST(TutorialPlay, FollowingTheMarkerTeachesGrabDropStealDropAndEndsTheMatchWellUnderAMinute) {
    Level1Scene s(/*gamesPlayed=*/0, /*seed=*/5, /*shipped=*/true);
    auto* marker = s.ctx.World().FindAll<tu::TutorialMarkerController>().front();
    auto* lessons = s.ctx.World().FindAll<tu::TutorialController>().front();
    platform::SceneObject& rival = s.Named("Rival");
    EXPECT_FALSE(rival.ActiveInHierarchy());  // the second lesson waits for the first
    EXPECT_FALSE(s.Shown("Marker"));

    int ends = 0;
    int scoreAtEnd = -1;
    s.Controller().OnGameEnd.AddListener(&ends, [&] {
        ++ends;
        scoreAtEnd = s.PlayerScore()->Score();
    });
    const float start = s.StartMatch();
    EXPECT_EQ(marker->Instruction(), "GRAB");
    EXPECT_TRUE(s.Shown("Marker"));

    // The finger drags towards whatever the marker points at, and lets go when it points at nothing.
    std::vector<std::string> instructions{marker->Instruction()};
    const glm::vec2 anchor{platform::Screen::Width() * 0.5f, platform::Screen::Height() * 0.4f};
    bool pressed = false;
    for (int frame = 0; frame < static_cast<int>(60.0f / kDt) && ends == 0; ++frame) {
        platform::SceneObject* target = marker->Object().ActiveInHierarchy() ? marker->Target() : nullptr;
        if (target && !pressed) {
            // The drag is measured from where the finger came down.
            s.Finger().Press(anchor);
            s.ctx.Step(1);
            pressed = true;
        } else if (!target && pressed) {
            s.Finger().Release();
            pressed = false;
        }
        if (target) {
            const glm::vec3 to = target->GetTransform().Position() - s.PlayerPosition();
            glm::vec2 dir(to.x, to.z);
            if (glm::length(dir) > 1e-4f) dir = glm::normalize(dir);
            s.Finger().MoveTo(anchor + dir * 120.0f);
        }
        s.ctx.Step(1);
        if (marker->Object().ActiveInHierarchy() && marker->Instruction() != instructions.back())
            instructions.push_back(marker->Instruction());
        if (instructions.size() == 2 && rival.ActiveInHierarchy()) {
            EXPECT_TRUE(lessons->FirstLessonDone());
        }
    }
    if (pressed) s.Finger().Release();
    s.ctx.Step(1);

    EXPECT_EQ(instructions, (std::vector<std::string>{"GRAB", "DROP", "STEAL", "DROP"}));
    ASSERT_EQ(ends, 1) << "the lessons did not end the match";
    EXPECT_TRUE(lessons->SecondLessonDone());
    EXPECT_LT(s.Now() - start, 45.0f);
    EXPECT_TRUE(s.Controller().IsPaused());
    EXPECT_FALSE(marker->Object().ActiveInHierarchy());  // the marker retired itself
    // Six products delivered: three picked up, three stolen.
    EXPECT_EQ(s.Player()->DropArea()->DroppedProducts().size(), 6u);
    // The result shows every delivery, the stolen stack included: twice the first lesson's worth.
    EXPECT_EQ(scoreAtEnd, s.PlayerScore()->Score());
    EXPECT_EQ(scoreAtEnd, static_cast<int>(std::floor(s.PlayerScore()->ProductValueOnThisLevel() * 2 * (5 + 10 + 7))));
    // The first match offers no continue: the result screen follows.
    s.ctx.StepSeconds(1.0f);
    EXPECT_TRUE(s.Shown("Results"));
    s.Controller().OnGameEnd.RemoveListener(&ends);
}

}  // namespace
