/*
 * Drives particle and trail effects with a fixed 0.1 s step and checks what is alive after a known
 * time. Play starts an effect, the context's steps advance it, and the particle or point lists are
 * read between steps. The counts and ages follow from step time, lifetime and emission interval,
 * so changing one of these numbers means working out the others again.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailEffect.h"
#include "support/SceneTestContext.h"

using platform::ParticleEffect;

TEST(ParticleEffect, PlaysWithChildrenAndEndsAfterItsLastParticle) {
    test::SceneTestContext ctx(0.1f);
    auto& root = ctx.World().CreateObject("Burst");
    auto& parent = root.AddComponent<ParticleEffect>();
    auto& child = ctx.World().CreateObject("Sparks", &root).AddComponent<ParticleEffect>();
    parent.m_Count = 8;
    parent.m_Lifetime = 0.5f;
    child.m_Count = 3;

    parent.Play(false);
    EXPECT_TRUE(parent.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    // The effect is already playing here, yet the list holds 8 particles and not 16: playing again
    // starts over and does not add a second burst.
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_EQ(parent.Particles().size(), 8u);

    ctx.Step(4);  // 0.4 s: alive
    EXPECT_TRUE(parent.IsPlaying());
    const auto particles = parent.Particles();
    ASSERT_EQ(particles.size(), 8u);
    for (const auto& p : particles) {
        // Age is a fraction of the lifetime, not seconds: 0.4 s / 0.5 s = 0.8. The low alpha below
        // shows that particles have nearly faded out by then.
        EXPECT_NEAR(p.age, 0.8f, 1e-4f);
        EXPECT_GT(p.position.y, 0.0f) << "thrown within 60 degrees of up";
        EXPECT_LT(p.color.a, 0.25f);
    }
    ctx.Step(2);
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_FALSE(parent.IsAlive());
    EXPECT_TRUE(parent.Particles().empty());
}

TEST(ParticleEffect, LoopingStreamStopsEmittingButLetsParticlesLive) {
    test::SceneTestContext ctx(0.1f);
    auto& e = ctx.World().CreateObject("Stream").AddComponent<ParticleEffect>();
    e.m_Loop = true;
    e.m_Count = 10;
    e.m_Duration = 1.0f;  // one particle every 0.1 s
    e.m_Lifetime = 0.35f;
    e.Play();
    ctx.Step(20);
    // At 2.0 s these four are 0.3, 0.2, 0.1 and 0 s old. The one from 1.6 is 0.4 s old, past the
    // 0.35 s lifetime.
    EXPECT_EQ(e.Particles().size(), 4u);  // emitted at 1.7, 1.8, 1.9 and 2.0
    e.Stop();
    EXPECT_FALSE(e.IsPlaying());
    EXPECT_TRUE(e.IsAlive());
    // Stopping ends emission only; 0.4 s more outlasts even the particle emitted last.
    ctx.Step(4);
    EXPECT_FALSE(e.IsAlive());
    EXPECT_TRUE(e.Particles().empty());
}

TEST(ParticleEffect, AnEffectAtRestAdvancesAgainOncePlayed) {
    test::SceneTestContext ctx(0.1f);
    auto& waiting = ctx.World().CreateObject("Waiting").AddComponent<ParticleEffect>();
    auto& burst = ctx.World().CreateObject("Burst").AddComponent<ParticleEffect>();
    for (ParticleEffect* e : {&waiting, &burst}) {
        e->m_Count = 4;
        e->m_Lifetime = 0.5f;
    }
    burst.Play();
    ctx.Step(10);  // the burst died at 0.5 s and has rested since; the other was never played
    EXPECT_FALSE(burst.IsAlive());
    EXPECT_NEAR(burst.Elapsed(), 1.0f, 1e-3f) << "the clock still runs while at rest";

    // One effect has finished and the other has never played. Play must restart the clock for
    // both, so the burst reads 0.3 s afterwards and not 1.3 s.
    for (ParticleEffect* e : {&waiting, &burst}) e->Play();
    ctx.Step(3);
    for (ParticleEffect* e : {&waiting, &burst}) {
        EXPECT_NEAR(e->Elapsed(), 0.3f, 1e-4f);
        const auto particles = e->Particles();
        ASSERT_EQ(particles.size(), 4u);
        // 0.3 s of a 0.5 s lifetime is 0.6.
        EXPECT_NEAR(particles.front().age, 0.6f, 1e-4f);
    }
    ctx.Step(3);
    EXPECT_FALSE(burst.IsAlive());
    EXPECT_FALSE(waiting.IsAlive());
}

TEST(ParticleEffect, DetachKeepsTheWorldPose) {
    test::SceneTestContext ctx;
    auto& product = ctx.World().CreateObject("Product");
    product.GetTransform().SetPosition({4, 1, -2});
    auto& fx = ctx.World().CreateObject("DropParticle", &product);
    fx.GetTransform().SetLocalPosition({0, 0.5f, 0});
    auto& e = fx.AddComponent<ParticleEffect>();
    e.Detach();
    EXPECT_EQ(fx.Parent(), nullptr);
    // The parent's position plus the local offset of 0.5 in y; it must stay put when the former
    // parent moves afterwards.
    EXPECT_NEAR(glm::distance(fx.GetTransform().Position(), glm::vec3(4, 1.5f, -2)), 0.0f, 1e-5f);
    product.GetTransform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::distance(fx.GetTransform().Position(), glm::vec3(4, 1.5f, -2)), 0.0f, 1e-5f);
}

TEST(TrailEffect, RecordsMovementAndForgetsOldPoints) {
    test::SceneTestContext ctx(0.1f);
    auto& o = ctx.World().CreateObject("Runner");
    auto& trail = o.AddComponent<platform::TrailEffect>();
    trail.m_Time = 0.3f;
    ctx.Step(1);
    ASSERT_EQ(trail.Points().size(), 1u);
    ctx.Step(1);
    EXPECT_EQ(trail.Points().size(), 1u) << "standing still adds nothing";
    for (int i = 1; i <= 5; ++i) {
        o.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        ctx.Step(1);
    }
    // Five moves at one point per 0.1 s step leave just the latest three within m_Time.
    ASSERT_EQ(trail.Points().size(), 3u);  // 0.3 s of points
    EXPECT_EQ(trail.Points().back().position, glm::vec3(5, 0, 0));
    trail.SetEmitting(false);
    // With emission off no points are added, while the old ones still expire over 0.3 s.
    ctx.Step(3);
    EXPECT_TRUE(trail.Points().empty());
    o.SetActive(false);
    o.SetActive(true);
    trail.SetEmitting(true);
    ctx.Step(1);
    EXPECT_EQ(trail.Points().size(), 1u);
}
