/*
 * Drives the pointer through a script and checks what the static Input queries report after each
 * engine step. Presses, moves and releases are queued on the scripted pointer, and a step then
 * turns them into down, held and up answers plus a position. That state carries over from one
 * frame to the next, so the rows of the script table depend on their order. A second test swaps in
 * another pointer source and back again.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "support/SceneTestContext.h"

using platform::Input;

namespace {
// One row is one frame: the script runs before the step, the other fields are what Input must
// answer after it.
struct Frame {
    const char* what;
    std::function<void(platform::ScriptedPointer&)> script;
    // The three are independent: a tap inside one frame sets all of them, although the pointer is
    // already up again when the frame ends.
    bool down, held, up;
    glm::vec2 position;
};
}  // namespace

TEST(Input, PointerEdgesFollowTheScriptOncePerFrame) {
    test::SceneTestContext ctx;
    platform::ScriptedPointer& p = ctx.Engine().FindSystem<platform::InputSystem>()->Scripted();
    const Frame frames[] = {
        {"nothing yet", [](auto&) {}, false, false, false, {0, 0}},
        {"press", [](auto& s) { s.Press({10, 20}); }, true, true, false, {10, 20}},
        {"held, dragged", [](auto& s) { s.MoveTo({30, 40}); }, false, true, false, {30, 40}},
        {"a second press while held changes nothing", [](auto& s) { s.Press({35, 45}); }, false, true, false, {35, 45}},
        {"release", [](auto& s) { s.Release(); }, false, false, true, {35, 45}},
        {"idle", [](auto&) {}, false, false, false, {35, 45}},
        {"tap within one frame: down, held and up", [](auto& s) { s.Press({5, 5}); s.Release(); }, true, true, true, {5, 5}},
        {"idle after the tap", [](auto&) {}, false, false, false, {5, 5}},
        {"press", [](auto& s) { s.Press({1, 1}); }, true, true, false, {1, 1}},
        {"release and press again in one frame", [](auto& s) { s.Release(); s.Press({2, 2}); }, true, true, true, {2, 2}},
        {"still held", [](auto&) {}, false, true, false, {2, 2}},
    };
    for (const Frame& f : frames) {
        // Scripting has to come before the step, since the step is what samples the pointer.
        f.script(p);
        ctx.Step(1);
        EXPECT_EQ(Input::GetPointerDown(), f.down) << f.what;
        EXPECT_EQ(Input::GetPointer(), f.held) << f.what;
        EXPECT_EQ(Input::GetPointerUp(), f.up) << f.what;
        EXPECT_EQ(Input::PointerPosition(), f.position) << f.what;
        EXPECT_EQ(Input::GetMouseButtonDown(0), f.down) << f.what;
        // Only button 0 follows the pointer, so button 1 stays up even in frames with a press.
        EXPECT_FALSE(Input::GetMouseButton(1)) << f.what;
    }
}

TEST(Input, AnotherSourceReplacesTheScriptedPointer) {
    struct Fixed : platform::PointerSource {
        platform::PointerSample Sample() override { return {false, true, false, {7, 8}}; }
    };
    test::SceneTestContext ctx;
    auto* input = ctx.Engine().FindSystem<platform::InputSystem>();
    input->SetSource(std::make_unique<Fixed>());
    input->Scripted().Press({1, 1});  // not sampled while another source is set
    ctx.Step(1);
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_FALSE(Input::GetPointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(7, 8));
    input->SetSource(nullptr);
    ctx.Step(1);
    // The press scripted before the swap was kept, not dropped, so it arrives as a fresh down edge
    // once the scripted pointer is sampled again.
    EXPECT_TRUE(Input::GetPointerDown());
}
