/*
 * Checks which products a runner's grabber takes and when: count and weight limits, the delays
 * after a release and between checks, pausing, and taking over another runner's stack. Products
 * are laid out far from the runners, and the grabber's methods are called directly, so a result
 * does not depend on a chance contact. There are two routes: TryGrabProduct and OnTriggerStay act
 * like a touch and can be refused, while AddProducts forces the take. Several tests put both
 * routes side by side to show which rules bind just the touch.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ProductFixture.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"

namespace producttest {
namespace {

class ProductGrabberTest : public ::testing::Test {
protected:
    ProductGrabberTest() : ctx(kDt, Settings()), arena(ctx) { arena.Floor(); }

    /// A product lying on the floor long enough to have touched it, far from any runner.
    product::GrabbableProduct& LooseProduct(product::GrabbableProductData& kind) {
        // Fills rows of 18 along x: number 0 lies at (-18, 6), 17 at (16, 6) and 18 starts the
        // next row at (-18, 8). Neighbours are 2 apart and do not touch.
        const int k = m_placed++;
        return arena.Product(kind, {-18.0f + 2.0f * static_cast<float>(k % 18), 0.25f, 6.0f + 2.0f * static_cast<float>(k / 18)});
    }
    // A quarter of a second of floor contact; without it a product is not ready and a touch would
    // be refused for that reason.
    void Settle() { ctx.Step(8); }

    test::SceneTestContext ctx;
    Arena arena;
    int m_placed = 0;
};

// One row of the limit table. A limit of 0 is no limit, and the remaining count is the one
// expected with the load on board, before the candidate is offered.
struct LimitCase {
    int maxItens;
    float maxWeight;
    int carried;
    float carriedWeight;  // each
    float candidateWeight;
    bool taken;
    int remainingCount;
};

TEST_F(ProductGrabberTest, CountAndWeightLimitsDecideWhetherATouchTakesAProduct) {
    const LimitCase cases[] = {
        {3, 0.0f, 3, 1.0f, 1.0f, false, 0},    // full by count
        {3, 0.0f, 2, 1.0f, 1.0f, true, 1},     // one slot left
        {0, 0.0f, 12, 1.0f, 1.0f, true, 999},  // no count limit
        {0, 10.0f, 4, 2.0f, 2.0f, true, 999},  // 8 of 10 carried, 2 fits exactly
        {0, 10.0f, 4, 2.0f, 2.5f, false, 999}, // 2.5 does not
        {5, 10.0f, 1, 9.5f, 1.0f, false, 4},   // the weight limit binds first
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "max " << c.maxItens << "/" << c.maxWeight << " carried " << c.carried);
        auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
        auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
        auto& limits = arena.Limits(c.maxItens, c.maxWeight);
        // The offset grows with the products placed so far, so runners from earlier rows stay at a
        // distance.
        Runner runner = arena.MakeRunner({0.0f, 1.0f, -3.0f * static_cast<float>(m_placed)}, &area, &limits);
        auto& carriedKind = arena.Kind(c.carriedWeight, 1);
        std::vector<product::GrabbableProduct*> load;
        for (int i = 0; i < c.carried; ++i) load.push_back(&LooseProduct(carriedKind));
        auto& candidateKind = arena.Kind(c.candidateWeight, 1);
        product::GrabbableProduct& candidate = LooseProduct(candidateKind);
        Settle();
        runner.grabber->AddProducts(load);
        ASSERT_EQ(runner.grabber->ProductsCarryingCount(), c.carried);
        EXPECT_EQ(runner.grabber->RemainingProductsToCarry(), c.remainingCount);

        // Rules out a product that is not ready, so a refusal below can only be due to the limits.
        ASSERT_TRUE(candidate.CanBeGrabbed());
        runner.grabber->TryGrabProduct(&candidate, false);
        EXPECT_EQ(candidate.IsGrabbed(), c.taken);
        EXPECT_EQ(runner.grabber->ProductsCarryingCount(), c.carried + (c.taken ? 1 : 0));
        // A release blocks touches for two seconds, but the next row is not held up, because it
        // has a runner of its own.
        runner.grabber->DropAllProduct();
        ctx.Step(2);
    }
}

TEST_F(ProductGrabberTest, NoWeightLimitReadsAsInfiniteRoom) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    // An unlimited runner has to report infinite room rather than the 0 stored as its limit.
    EXPECT_EQ(runner.grabber->RemainingWeightToCarry(), std::numeric_limits<float>::infinity());
}

TEST_F(ProductGrabberTest, AWholeReleaseBlocksTouchesForTwoSeconds) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& candidate = LooseProduct(kind);
    Settle();

    runner.grabber->DropAllProduct();  // an empty stack still starts the delay
    const float t = platform::Time::time();
    EXPECT_EQ(runner.grabber->LastDropTime(), t);

    // (seconds after the release, taken); exactly 2 s is still blocked
    const std::pair<int, bool> frames[] = {{32, false}, {63, false}, {64, false}, {65, true}};
    // Turns the times since the release into steps to run: 32, 31, 1 and 1 frames. At 64 frames
    // exactly 2 s have passed and the touch still fails; at 65, or 2.03125 s, it works.
    int stepped = 0;
    for (const auto& [frame, taken] : frames) {
        ctx.Step(frame - stepped);
        stepped = frame;
        SCOPED_TRACE(testing::Message() << "after " << platform::Time::time() - t << " s");
        // The candidate settled before the release, so the delay is the one thing that changes
        // between attempts.
        runner.grabber->TryGrabProduct(&candidate, false);
        EXPECT_EQ(candidate.IsGrabbed(), taken);
    }
}

TEST_F(ProductGrabberTest, StayingProductsAreCheckedAtMostOnceEveryThreeTenths) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& a = LooseProduct(kind);
    product::GrabbableProduct& b = LooseProduct(kind);
    ctx.Step(80);  // well past the start-of-match intervals

    // The handler is called directly, as neither product is near the runner.
    runner.grabber->OnTriggerStay(*a.Collider());
    EXPECT_TRUE(a.IsGrabbed());
    runner.grabber->OnTriggerStay(*b.Collider());  // same moment: the check is used up
    EXPECT_FALSE(b.IsGrabbed());
    // Refused calls must not restart the interval. The attempt at 0.28125 s fails, yet the one a
    // frame later succeeds, since the time runs from the check that took the first product.
    ctx.Step(9);  // 0.28 s
    runner.grabber->OnTriggerStay(*b.Collider());
    EXPECT_FALSE(b.IsGrabbed());
    ctx.Step(1);  // 0.3125 s
    runner.grabber->OnTriggerStay(*b.Collider());
    EXPECT_TRUE(b.IsGrabbed());
}

TEST_F(ProductGrabberTest, TouchNeedsAnOwnDropAreaButForcedTakesDoNot) {
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, nullptr, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& p = LooseProduct(kind);
    Settle();
    // The product is ready and there are no limits, so the missing area alone makes the touch
    // fail. No frame runs before the forced take, which gets the same product.
    runner.grabber->TryGrabProduct(&p, false);
    EXPECT_FALSE(p.IsGrabbed());
    runner.grabber->AddProducts({&p});
    EXPECT_TRUE(p.IsGrabbed());
}

TEST_F(ProductGrabberTest, PausedGrabberTakesNothingByTouch) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    product::GrabbableProduct& p = LooseProduct(kind);
    Settle();
    runner.grabber->Pause();
    runner.grabber->TryGrabProduct(&p, false);
    EXPECT_FALSE(p.IsGrabbed());
    // No frames pass between pausing and resuming, so the refused and the accepted attempt differ
    // in nothing but the pause.
    runner.grabber->Resume();
    runner.grabber->TryGrabProduct(&p, false);
    EXPECT_TRUE(p.IsGrabbed());
}

TEST_F(ProductGrabberTest, APusherTakesTheWholeStackInReverseOrderOnTopOfItsOwn) {
    auto& team1 = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& team2 = arena.Team(character::CharacterTeam::TeamType::Team2);
    auto& area1 = arena.Area(team1, {-10.0f, 0.0f, -10.0f});
    auto& area2 = arena.Area(team2, {10.0f, 0.0f, -10.0f});
    Runner pushed = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area1, &arena.Limits(0, 0.0f));
    // A count limit of 1, which its own product already fills. A touch could add nothing more.
    Runner pusher = arena.MakeRunner({4.0f, 1.0f, 0.0f}, &area2, &arena.Limits(1, 0.0f));
    auto& kind = arena.Kind(1.0f, 1);
    std::vector<product::GrabbableProduct*> stack;
    for (int i = 0; i < 4; ++i) stack.push_back(&LooseProduct(kind));
    product::GrabbableProduct& own = LooseProduct(kind);
    Settle();
    pushed.grabber->AddProducts(stack);
    pusher.grabber->AddProducts({&own});
    // Gives both stacks time to land, so the theft starts from jointed piles.
    ctx.StepSeconds(1.0f);

    std::vector<std::string> heard;
    pushed.grabber->OnProductDropped.Add(&heard, [&heard] { heard.push_back("dropped"); });
    pushed.grabber->OnAllProductsDropped.Add(&heard, [&heard] { heard.push_back("all dropped"); });
    int grabbed = 0;
    // Added after the pusher got its own product, so just the stolen ones are counted.
    pusher.grabber->OnProductGrabbed.Add(&grabbed, [&grabbed] { ++grabbed; });

    // The steal runs first and empties the other stack completely; its result is then appended to
    // the pusher's.
    pusher.grabber->AddProducts(pushed.grabber->StealProducts());

    EXPECT_EQ(heard, (std::vector<std::string>{"dropped", "dropped", "dropped", "dropped", "all dropped"}));
    EXPECT_EQ(grabbed, 4);  // past its own count limit of 1
    EXPECT_EQ(pushed.grabber->ProductsCarryingCount(), 0);
    // The list runs from bottom to top. The stolen stack is taken from its top down, so its former
    // top lands right on the pusher's own product and its former bottom ends up highest.
    const std::vector<product::GrabbableProduct*> expected{&own, stack[3], stack[2], stack[1], stack[0]};
    EXPECT_EQ(pusher.grabber->CarryingProducts(), expected);
    for (product::GrabbableProduct* p : stack) EXPECT_EQ(p->Grabber(), pusher.grabber);

    // the pushed runner takes nothing by touch for two seconds
    product::GrabbableProduct& later = LooseProduct(kind);
    // Enough for the new product to become ready, but far inside the two-second block, so the
    // refusal comes from the theft.
    ctx.Step(8);
    pushed.grabber->TryGrabProduct(&later, false);
    EXPECT_FALSE(later.IsGrabbed());

    // every stolen product flies over and ends jointed on the pusher's pile, bottom to top
    ctx.StepSeconds(1.5f);
    for (product::GrabbableProduct* p : pusher.grabber->CarryingProducts()) {
        EXPECT_FALSE(p->IsGrabbing());
        EXPECT_NE(p->Joint(), nullptr);
        EXPECT_EQ(p->Object().Parent(), pusher.holder);
    }
}

TEST_F(ProductGrabberTest, CanCarryMoreProductsLooksForTheLightestTakeableProduct) {
    auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
    auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
    Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 5.0f));
    EXPECT_FALSE(runner.grabber->CanCarryMoreProducts());  // nothing lies around
    auto& heavy = arena.Kind(4.0f, 1);
    auto& light = arena.Kind(1.5f, 1);
    product::GrabbableProduct& first = LooseProduct(heavy);
    LooseProduct(light);
    Settle();
    // The load of 4 leaves room for 1, and the lightest product on the floor weighs 1.5.
    runner.grabber->AddProducts({&first});  // 1 of 5 left
    EXPECT_FALSE(runner.grabber->CanCarryMoreProducts());
    runner.grabber->DropAllProduct();
    ctx.Step(1);
    // The room is back to 5. The dropped product cannot be taken for half a second, so the light
    // one decides. The answer is yes one frame after a release, so this query does not count the
    // two-second touch block.
    EXPECT_TRUE(runner.grabber->CanCarryMoreProducts());
}

TEST_F(ProductGrabberTest, EveryTakenProductPopsTheVibratorWhenThereIsOne) {
    for (const bool hasVibrator : {true, false}) {
        // The static call installs the new backend and returns a reference to it, which has the
        // recorder's type because one was just passed in.
        auto& haptics = static_cast<platform::RecordingHaptics&>(
            platform::Haptics::SetBackend(std::make_unique<platform::RecordingHaptics>(hasVibrator)));
        auto& team = arena.Team(character::CharacterTeam::TeamType::Team1);
        auto& area = arena.Area(team, {-10.0f, 0.0f, -10.0f});
        Runner runner = arena.MakeRunner({0.0f, 1.0f, 0.0f}, &area, &arena.Limits(0, 0.0f), true);
        auto& kind = arena.Kind(1.0f, 1);
        product::GrabbableProduct& a = LooseProduct(kind);
        product::GrabbableProduct& b = LooseProduct(kind);
        Settle();
        runner.grabber->AddProducts({&a, &b});
        // One pulse of 50 per product taken, even when both come in one call, and nothing recorded
        // on a device without a vibrator.
        const std::vector<int> expected = hasVibrator ? std::vector<int>{50, 50} : std::vector<int>{};
        EXPECT_EQ(haptics.Played(), expected);
    }
    // The backend is shared by the whole process, so the recorder must not stay installed for
    // later tests.
    platform::Haptics::SetBackend(nullptr);
}

}  // namespace
}  // namespace producttest
