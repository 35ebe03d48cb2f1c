// Particle emission: how many particles a burst or a stream puts in the air,
// that a stopped system lets its particles finish, and which look a system gets.

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/window/particle_effects.hpp"
#include "tests/support/engine_fixture.hpp"

namespace sc {
namespace {

// Counts the particles in the air at s.time. The state alone decides the result, so a test can
// jump to any time, even backwards, without stepping through the frames between.
size_t alive(ParticleLook look, EmitterState s) {
    std::vector<Particle> out;
    emit_particles(look, s, out);
    return out.size();
}

TEST(ParticleEmission, ACheerIsOneBurstThatFadesAway) {
    EmitterState s;
    s.duration = 1;
    s.lifetime = 1.5f;
    s.time = 0.1f;
    size_t burst = alive(ParticleLook::Cheer, s);
    EXPECT_GE(burst, 40u);
    s.time = 0.9f;
    EXPECT_LE(alive(ParticleLook::Cheer, s), burst) << "no second burst without loop";
    // Pieces born at time 0 live 1.5 seconds, so at 1.6 the single burst is over.
    s.time = 1.6f;
    EXPECT_EQ(alive(ParticleLook::Cheer, s), 0u);
    s.loop = true;
    s.time = 1.1f;   // a looping cheer bursts again each duration
    EXPECT_GT(alive(ParticleLook::Cheer, s), 0u);
}

// Praise bursts where it is played, wider and with more and bigger pieces
// than the decorations' cheers: some 8 units across at its widest.
TEST(ParticleEmission, APraiseBurstStandsAtItsPlaceAndReachesAcrossTheScreen) {
    EmitterState s;
    s.lifetime = 1.5f;
    s.time = 1.0f;
    // Well off the world's centre, so that a burst which ignored its origin would have a mean x
    // near 0 and miss the check below by about 8 units.
    s.origin = {-8, -1.5f};
    auto reach = [](const std::vector<Particle>& ps, Vec2 at) {
        // Both sides start at 0, so the width includes the origin itself even if the pieces all
        // fall on one side. It is measured between centres; the half sizes are not added.
        float left = 0, right = 0, size = 0;
        for (const Particle& p : ps) {
            left = std::min(left, p.position.x - at.x);
            right = std::max(right, p.position.x - at.x);
            size = std::max(size, p.half.x);
        }
        return std::tuple{right - left, size};
    };
    std::vector<Particle> plain, praise;
    emit_particles(ParticleLook::Cheer, s, plain);
    // Only the spread changes between the two bursts, so the differences in count, width and size
    // come from it.
    s.spread = kPraiseSpread;
    emit_particles(ParticleLook::Cheer, s, praise);
    auto [plain_width, plain_size] = reach(plain, s.origin);
    auto [width, size] = reach(praise, s.origin);
    EXPECT_GT(praise.size(), plain.size());
    EXPECT_GT(width, 6.0f) << "wide enough to be seen across the screen";
    EXPECT_GT(width, plain_width * 1.2f);
    EXPECT_GT(size, plain_size * 1.5f);
    float mean_x = 0;
    for (const Particle& p : praise) mean_x += p.position.x / float(praise.size());
    EXPECT_NEAR(mean_x, s.origin.x, 1.0f) << "centred on its place";
}

// With a lifetime of 1, only a quarter second of births is in the air at 0.25. Past time 1 births
// and deaths balance, so the counts at 3 and 4 may differ by no more than a quarter.
TEST(ParticleEmission, AStreamGrowsThenHoldsSteadyAndStopsEmittingAtItsEnd) {
    EmitterState s;
    s.lifetime = 1;
    s.loop = true;
    s.time = 0.25f;
    size_t early = alive(ParticleLook::Water, s);
    s.time = 3;
    size_t steady = alive(ParticleLook::Water, s);
    s.time = 4;
    size_t later = alive(ParticleLook::Water, s);
    EXPECT_GT(early, 0u);
    EXPECT_GT(steady, early);
    EXPECT_NEAR(double(later), double(steady), double(steady) * 0.25);
    s.emit_end = 4;
    s.time = 5.01f;   // a lifetime after the last birth: all gone
    EXPECT_EQ(alive(ParticleLook::Water, s), 0u);
    // 0.3 after the end, particles born between 3.3 and 4 are still within their lifetime.
    s.time = 4.3f;
    EXPECT_GT(alive(ParticleLook::Water, s), 0u);
}

// Positions are compared exactly, without a tolerance: the same seed and time must give the same
// picture each time it is drawn.
TEST(ParticleEmission, IsAPureFunctionOfSeedAndTime) {
    EmitterState s;
    s.time = 0.7f;
    s.seed = 42;
    std::vector<Particle> a, b;
    emit_particles(ParticleLook::Dust, s, a);
    emit_particles(ParticleLook::Dust, s, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
}

// An effect name wins over the object's name, whatever its case: "Water" on "pr3" gives Water, not
// Cheer. With no effect, "pr1" and "pr10" cheer, while "pr11" and the zero-padded "pr01" fall back
// to Puff, as does an object with no name.
TEST(ParticleLook, ComesFromTheEffectThenTheObjectName) {
    struct Case {
        const char* effect;
        const char* object;
        ParticleLook look;
    } cases[] = {
        {"cement dust", "", ParticleLook::Dust},     {"water", "", ParticleLook::Water},
        {"stones", "", ParticleLook::Stones},        {"concrete", "", ParticleLook::Concrete},
        {"spray", "", ParticleLook::Spray},          {"", "pr1", ParticleLook::Cheer},
        {"", "pr10", ParticleLook::Cheer},           {"", "pr11", ParticleLook::Puff},
        {"", "pr01", ParticleLook::Puff},            {"", "sprayer", ParticleLook::Spray},
        {"Water", "pr3", ParticleLook::Water},       {"", "", ParticleLook::Puff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.effect) + "/" + c.object);
        EXPECT_EQ(particle_look(c.effect, c.object), c.look);
    }
}

class ParticleTrackerTest : public test::EngineTest {};

// Follows one system through never played, playing, stopping, finished and played again. Play
// comes at clock 0, so the run's own time and the engine's clock agree throughout the first run.
TEST_F(ParticleTrackerTest, AStoppedSystemLetsItsParticlesFinishThenDrawsNothing) {
    GameObject& o = engine.create_object("dust");
    ParticleSystem& ps = o.add<ParticleSystem>();
    ps.loop = true;
    ps.lifetime = 0.5f;
    ParticleTracker tracker;
    EXPECT_FALSE(tracker.state(o, ps, 0));   // never played
    ps.play();
    engine.step(1);
    auto playing = tracker.state(o, ps, engine.time().time);
    ASSERT_TRUE(playing);
    ps.stop();
    // This call must come before the next step: the end of emission is expected at 1.0, the time
    // of this call, and not at 1.25, when the state is next asked for.
    ASSERT_TRUE(tracker.state(o, ps, engine.time().time));   // drawn every frame: it sees the stop
    engine.step(0.25f);
    auto stopping = tracker.state(o, ps, engine.time().time);
    ASSERT_TRUE(stopping) << "particles in the air go on";
    EXPECT_NEAR(stopping->emit_end, 1.0f, 0.01f);
    EXPECT_NEAR(stopping->time, 1.25f, 0.01f);
    // The clock is now 1.75, which is 0.75 after the stop and past the lifetime of 0.5.
    engine.step(0.5f);
    EXPECT_FALSE(tracker.state(o, ps, engine.time().time));
    ps.play();   // played again: a fresh run
    auto again = tracker.state(o, ps, engine.time().time);
    ASSERT_TRUE(again);
    // A new seed for each of these two runs keeps the second from repeating the first particle for
    // particle.
    EXPECT_NE(again->seed, playing->seed);
}

}  // namespace
}  // namespace sc
