// Confetti: the same seed and frame times give the same particles, on the scaled clock.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/render/render_fixture.h"

namespace {

using engine::ParticleSystem;
using spoton_test::RenderWorld;

// Builds a confetti emitter on an inactive object, so that a test can set the seed and other
// fields before SetActive(true) starts it; the first burst comes in that call, and a later change
// would miss it. Snapshot then flattens the live particles into numbers, so that two runs or two
// moments can be compared with one vector comparison.
ParticleSystem& MakeConfetti(RenderWorld& w, uint64_t seed) {
    auto& obj = w.scene().CreateObject("Particles");
    obj.SetActive(false);
    obj.transform().SetLocalPosition({5, 2.6f, 42});
    auto& p = obj.AddComponent<ParticleSystem>();
    p.seed = seed;
    return p;
}

std::vector<float> Snapshot(const ParticleSystem& p) {
    std::vector<float> out;
    // Eight floats go in per particle, in list order, so equal snapshots also mean equal counts
    // and equal order.
    for (const auto& q : p.particles())
        out.insert(out.end(), {q.position.x, q.position.y, q.position.z, q.angle, q.color.r,
                               q.color.g, q.color.b, q.size});
    return out;
}

// Shows the particles (as the win does), then runs `seconds` of frames.
std::vector<float> RunConfetti(uint64_t seed, double seconds) {
    // A new world per run leaves the seed as the one difference between two runs.
    RenderWorld w;
    ParticleSystem& p = MakeConfetti(w, seed);
    w.engine.Tick();
    p.gameObject().SetActive(true);
    w.engine.RunFor(seconds);
    return Snapshot(p);
}

TEST(ParticleSystem, TheSameSeedGivesTheSameConfetti) {
    const auto a = RunConfetti(7, 1.5), b = RunConfetti(7, 1.5);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, RunConfetti(8, 1.5)) << "another seed, other confetti";
}

TEST(ParticleSystem, PlayStartsAfreshWithTheSameBurst) {
    RenderWorld w;
    ParticleSystem& p = MakeConfetti(w, 3);
    p.gameObject().SetActive(true);
    const auto first = Snapshot(p);
    EXPECT_EQ(p.particles().size(), std::size_t(p.burstCount)) << "the burst comes at once";
    w.engine.RunFor(0.5);
    // Half a second of motion and emission must be dropped and the random sequence restarted from
    // the seed, or the snapshot would differ from the first burst.
    p.Play();
    EXPECT_EQ(Snapshot(p), first);
}

TEST(ParticleSystem, FollowsTheScaledClock) {
    RenderWorld w;
    ParticleSystem& p = MakeConfetti(w, 3);
    p.gameObject().SetActive(true);
    // Set after the burst, so there are particles to hold still; frames go on running during
    // RunFor.
    w.engine.time().SetTimeScale(0.0f);
    const auto frozen = Snapshot(p);
    w.engine.RunFor(1.0);
    EXPECT_EQ(Snapshot(p), frozen) << "nothing moves while the game's clock stands";
    w.engine.time().SetTimeScale(1.0f);
    w.engine.RunFor(0.1);
    EXPECT_NE(Snapshot(p), frozen);
}

TEST(ParticleSystem, RisesThenFallsAndIsGoneAfterItsLifetime) {
    RenderWorld w;
    ParticleSystem& p = MakeConfetti(w, 5);
    // With the burst alone, the particles share one birth time, and lifetimeMax + 0.1 seconds more
    // outlasts the longest-lived of them.
    p.emissionRate = 0.0f;
    p.gameObject().SetActive(true);
    w.engine.RunFor(0.3);
    float highest = 0.0f;
    for (const auto& q : p.particles())
        highest = std::max(highest, q.position.y);
    EXPECT_GT(highest, 3.0f) << "launched upwards from 2.6 m";
    w.engine.RunFor(p.lifetimeMax + 0.1);
    EXPECT_TRUE(p.particles().empty());
}

TEST(ParticleSystem, NeverHoldsMoreThanItsLimit) {
    RenderWorld w;
    ParticleSystem& p = MakeConfetti(w, 5);
    // The burst alone exceeds the limit of 300, and the steady emission keeps pushing against it.
    p.burstCount = 500;
    p.emissionRate = 1000.0f;
    p.maxParticles = 300;
    p.gameObject().SetActive(true);
    w.engine.RunFor(1.0);
    EXPECT_LE(p.particles().size(), 300u);
}

}  // namespace
