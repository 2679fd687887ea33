/*
 * Runs a particle emitter inside a real test engine: a test sets the emitter's data, calls Emit or
 * lets the rate spawn, advances whole frames and reads the particle list back. Fixed ranges
 * without spread make most results computable by hand; where draws stay random, expectations come
 * from the spawned particles themselves. The last two tests build a fresh engine per run, because
 * they compare runs that must start from the same random state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/core/time.hpp"
#include "platform/render/particle_emitter.hpp"
#include "tests/support/test_engine.hpp"

namespace rb {
namespace {

class ParticleEmitterTest : public ::testing::Test {
protected:
    // Equal ends make each range yield one known value: speed 2, lifetime 1 second, size 0.5
    // shrinking to 0. Without spread, particles leave straight along local down.
    ParticleEmitter& AddEmitter() {
        ParticleEmitter& e = engine->ActiveScene().CreateObject("Emitter").AddComponent<ParticleEmitter>();
        e.data.spread = 0.0f;
        e.data.speed = {2.0f, 2.0f};
        e.data.lifetime = {1.0f, 1.0f};
        e.data.size = {0.5f, 0.5f};
        e.data.endSize = 0.0f;
        return e;
    }
    // Declared before the engine, which is built on its path and is torn down first.
    test::TempDir dir;
    test::TestEngine engine{dir.Path()};
};

TEST_F(ParticleEmitterTest, ParticlesLeaveAlongTheTurnedDirectionAndEndWithTheirLifetime) {
    ParticleEmitter& emitter = AddEmitter();
    emitter.Object().SetPosition(Vec2{3.0f, 4.0f});
    emitter.Object().SetRotation(90.0f);  // local down points to world +x
    emitter.data.offset = {0.0f, 1.0f};   // local up: world -x
    emitter.Emit(2);
    ASSERT_EQ(emitter.Particles().size(), 2u);
    // Turning by 90 degrees maps (x, y) to (-y, x): the offset (0, 1) becomes (-1, 0), so x is 3 -
    // 1 = 2, and the local velocity (0, -2) becomes (2, 0).
    const Particle& p = emitter.Particles()[0];
    EXPECT_NEAR(p.position.x, 2.0f, 1e-5);
    EXPECT_NEAR(p.position.y, 4.0f, 1e-5);
    EXPECT_NEAR(p.velocity.x, 2.0f, 1e-5);
    EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5);

    engine.Seconds(0.5);
    ASSERT_EQ(emitter.Particles().size(), 2u);
    EXPECT_NEAR(emitter.Particles()[0].position.x, 3.0f, 1e-4);
    EXPECT_NEAR(emitter.SizeAt(emitter.Particles()[0]), 0.25f, 1e-4);
    const Color mid = emitter.ColorAt(emitter.Particles()[0]);
    EXPECT_NEAR(mid.a, 0.5f, 1e-4);
    // Thirty frames bring the age to about 1 second; one more carries it past the lifetime
    // whatever the rounding of the summed steps.
    engine.Frames(31);
    EXPECT_TRUE(emitter.Particles().empty());
}

TEST_F(ParticleEmitterTest, ColourFollowsItsKeysAndEmissionStopsAtTheLimit) {
    ParticleEmitter& emitter = AddEmitter();
    emitter.data.colorOverLife = {{0.0f, Color{1, 0, 0, 1}}, {0.25f, Color{0, 1, 0, 1}}, {1.0f, Color{0, 0, 1, 0}}};
    emitter.data.maxParticles = 3;
    emitter.Emit(5);
    EXPECT_EQ(emitter.Particles().size(), 3u);
    // A copy, so its age can be set without running frames. Age 0.125 of a 1 second life lies
    // halfway between the keys at 0 and 0.25: half red, half green.
    Particle p = emitter.Particles()[0];
    p.age = 0.125f;
    EXPECT_NEAR(emitter.ColorAt(p).r, 0.5f, 1e-5);
    EXPECT_NEAR(emitter.ColorAt(p).g, 0.5f, 1e-5);
    p.age = 2.0f;
    EXPECT_EQ(emitter.ColorAt(p), (Color{0, 0, 1, 0}));
}

TEST_F(ParticleEmitterTest, PausedGameTimeFreezesParticlesAndRateEmitsSteadily) {
    ParticleEmitter& emitter = AddEmitter();
    emitter.data.rate = 30.0f;
    engine.Seconds(0.5);
    // 30 a second for half a second gives 15, and with a lifetime of 1 second none has ended yet.
    EXPECT_EQ(emitter.Particles().size(), 15u);
    Time::SetTimeScale(0.0f);
    const Vec2 before = emitter.Particles()[0].position;
    engine.Seconds(1.0);
    EXPECT_EQ(emitter.Particles().size(), 15u);
    EXPECT_EQ(emitter.Particles()[0].position, before);
}

TEST_F(ParticleEmitterTest, EndedParticlesLeaveTheOthersInTheirOrder) {
    ParticleEmitter& emitter = AddEmitter();
    emitter.data.lifetime = {0.2f, 1.0f};
    emitter.Emit(8);
    std::vector<float> survivors;
    for (const Particle& p : emitter.Particles()) {
        // The cut lies a little above the 0.5 seconds run below, to stay clear of rounding. A
        // lifetime drawn between 0.5 and 0.55 would still be alive yet missing here, so the test
        // relies on the seeded draws holding none; a changed seed or draw order can break it.
        if (p.lifetime > 0.55f) survivors.push_back(p.lifetime);
    }
    ASSERT_FALSE(survivors.empty());
    ASSERT_LT(survivors.size(), 8u);
    engine.Seconds(0.5);
    std::vector<float> left;
    for (const Particle& p : emitter.Particles()) left.push_back(p.lifetime);
    EXPECT_EQ(left, survivors);
}

// Drag and gravity against a plain step-by-step integration, to the bit: with neither (a
// meteorite's trail) the velocity must stay exactly as it was drawn.
TEST_F(ParticleEmitterTest, DragSlowsAndGravityPullsExactlyAsStepByStep) {
    struct Case {
        float drag;
        float gravity;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 0.0f}, Case{0.0f, -0.6f}, Case{1.5f, 4.0f}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag << ", gravity " << c.gravity);
        ParticleEmitter& emitter = AddEmitter();
        emitter.data.spread = 30.0f;
        emitter.data.drag = c.drag;
        emitter.data.gravity = c.gravity;
        emitter.Emit(3);
        // Copied after the draw, so random directions need no prediction. The 20 frames last a
        // third of a second, inside the lifetime, so no particle ends and the indexes keep
        // matching.
        std::vector<Particle> expected = emitter.Particles();
        for (int frame = 0; frame < 20; ++frame) {
            engine.Frames(1);
            const float dt = Time::DeltaTime();
            for (Particle& p : expected) {
                p.age += dt;
                // Bit equality depends on this order: drag, gravity, then position from the
                // updated velocity. The max stops a large drag * dt from reversing the motion. At
                // drag 1.5 and 1/60 second the factor is 0.975; at drag 0 it is exactly 1.
                p.velocity = p.velocity * std::max(0.0f, 1.0f - c.drag * dt);
                p.velocity.y -= c.gravity * dt;
                p.position += p.velocity * dt;
            }
        }
        ASSERT_EQ(emitter.Particles().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(emitter.Particles()[i].velocity, expected[i].velocity) << i;
            EXPECT_EQ(emitter.Particles()[i].position, expected[i].position) << i;
            EXPECT_EQ(emitter.Particles()[i].age, expected[i].age) << i;
        }
    }
}

TEST_F(ParticleEmitterTest, ParticlesTakeTheirShareOfTheEmittersMotion) {
    for (const float share : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(share);
        ParticleEmitter& emitter = AddEmitter();
        emitter.data.inheritVelocity = share;
        // One world unit a frame along x: 60 units per second.
        for (int frame = 1; frame <= 3; ++frame) {
            emitter.Object().SetPosition(Vec2{static_cast<float>(frame), 0.0f});
            engine.Frames(1);
        }
        // Emitted after the moves, so there is motion to pass on: share 0.5 adds 0.5 * 60 = 30
        // along x, while the particle's own speed of 2 downward stays.
        emitter.Emit(1);
        ASSERT_EQ(emitter.Particles().size(), 1u);
        EXPECT_NEAR(emitter.Particles()[0].velocity.x, 60.0f * share, 1e-2);
        EXPECT_NEAR(emitter.Particles()[0].velocity.y, -2.0f, 1e-5);
    }
}

TEST(ParticleEmitter, SameSeedGivesTheSameParticles) {
    auto run = [] {
        const test::TempDir dir;
        test::TestEngine engine(dir.Path());
        ParticleEmitter& emitter = engine->ActiveScene().CreateObject("E").AddComponent<ParticleEmitter>();
        emitter.data.spread = 30.0f;
        emitter.Emit(20);
        engine.Frames(10);
        std::vector<float> out;
        for (const Particle& p : emitter.Particles()) out.insert(out.end(), {p.position.x, p.position.y, p.size});
        return out;
    };
    const std::vector<float> first = run();
    // 20 particles times 3 values; without this check two empty runs would also compare equal.
    EXPECT_EQ(first.size(), 60u);
    EXPECT_EQ(first, run());
}

TEST(ParticleEmitter, ParticlesLeaveTheGameplayStreamAlone) {
    // The next gameplay draw after emitting many particles, and after emitting none.
    auto nextGameplayDraw = [](int particles) {
        const test::TempDir dir;
        test::TestEngine engine(dir.Path());
        ParticleEmitter& emitter = engine->ActiveScene().CreateObject("E").AddComponent<ParticleEmitter>();
        emitter.data.spread = 30.0f;
        emitter.Emit(particles);
        // The particles were made, and each drew its own direction from a random stream.
        EXPECT_EQ(emitter.Particles().size(), static_cast<std::size_t>(particles));
        // The guard keeps the run with 0 particles from indexing an empty list.
        if (particles > 1) { EXPECT_NE(emitter.Particles()[0].velocity.x, emitter.Particles()[1].velocity.x); }
        return Random::Range(0.0f, 1.0f);
    };
    EXPECT_EQ(nextGameplayDraw(150), nextGameplayDraw(0));
}

}  // namespace
}  // namespace rb
