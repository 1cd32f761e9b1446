// Particle emission and simulation: the emission switch, lifetimes, bursts
// and cycles, seeded repeatability (apart from the game's own random
// numbers), start ranges and velocity modes.

#include "platform/render/particle_emitter.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.hpp"
#include "platform/device/random.hpp"

namespace {

using Emitter = pw::ParticleEmitter;
using pw::Vector3;

// Fifty frames to a second, so a default Run(0.4) is 20 frames. Tests that check close to an edge
// pass their own step instead.
constexpr double kFrame = 0.02;

// Each test gets a new world holding one emitter. The members initialise in the order they are
// declared, so the world has to stay first and the object ahead of its emitter.
struct ParticleEmitterTest : ::testing::Test {
    pw::World world;
    pw::Ref<pw::SceneObject> object = world.CreateObject("fx");
    pw::Ref<Emitter> emitter = object->AddComponent<Emitter>();

    void SetUp() override {
        pw::Random::Seed(7);
        // With no steady rate, only what a test asks for comes out, and a ten-second lifetime
        // outlasts every run here that leaves it alone.
        emitter->rateOverTime = 0;
        emitter->lifetime = {10, 10};
    }
    void Run(double seconds, double dt = kFrame) {
        // Rounds to the nearest frame because the division can land just under a whole number: 0.6
        // / 0.1 gives 5.999..., which a plain cast would cut to five frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i)
            world.Frame(dt);
    }
};

TEST_F(ParticleEmitterTest, EmissionSwitchStopsNewParticlesAndTheOldOnesDie) {
    emitter->rateOverTime = 100;
    emitter->lifetime = {0.5f, 0.5f};
    Run(0.4);
    // 100 a second for 0.4 s, with none yet old enough to die at 0.5 s.
    EXPECT_NEAR(emitter->particleCount(), 40, 1);
    emitter->SetEmission(false);
    const int before = emitter->particleCount();
    Run(0.2);
    EXPECT_LE(emitter->particleCount(), before);
    // Now 0.6 s since the switch went off, longer than the youngest particle can live.
    Run(0.4);
    EXPECT_EQ(emitter->particleCount(), 0);
    emitter->SetEmission(true);
    Run(0.1);
    EXPECT_NEAR(emitter->particleCount(), 10, 1);
}

TEST_F(ParticleEmitterTest, ParticlesLiveExactlyTheirLifetime) {
    emitter->lifetime = {1, 1};
    emitter->Emit(25);
    // The checks fall at 0.9 s and 1.1 s, either side of the one-second lifetime, so rounding in
    // the summed steps cannot decide them.
    Run(0.9, 0.1);
    EXPECT_EQ(emitter->particleCount(), 25);
    Run(0.2, 0.1);
    EXPECT_EQ(emitter->particleCount(), 0);
}

TEST_F(ParticleEmitterTest, BurstsFireOncePerCycleAndOneShotEmittersStop) {
    emitter->duration = 1;
    // Each pair is a time within the cycle and a count. A full cycle gives 8, so looping for 1.1 s
    // gives 8 + 5 = 13 and for 2.6 s gives 8 + 8 + 8 = 24.
    emitter->bursts = {{0.0f, 5}, {0.5f, 3}};
    struct Case {
        bool looping;
        double seconds;
        int count;
    } cases[] = {{false, 0.1, 5}, {false, 0.6, 8}, {false, 2.5, 8},
                 {true, 0.6, 8},  {true, 1.1, 13}, {true, 2.6, 24}};
    for (const Case& c : cases) {
        emitter->Clear();
        emitter->looping = c.looping;
        // Clear only empties the list. Going off and on again starts the cycle from zero, which
        // the counts need as all cases share one emitter, and it revives one that a finished
        // one-shot case left off.
        emitter->SetEmission(false);
        emitter->SetEmission(true);
        Run(c.seconds, 0.1);
        EXPECT_EQ(emitter->particleCount(), c.count) << c.looping << " " << c.seconds;
        // A one-shot emitter turns its own emission off once its one-second duration is over.
        EXPECT_EQ(emitter->emission(), c.looping || c.seconds < 1.0) << c.seconds;
    }
}

TEST_F(ParticleEmitterTest, SeededRunsRepeatExactly) {
    // Seeds before the emitter exists and uses a world of its own, so nothing carries over between
    // runs. Sixty frames make 1.2 s, past the longest lifetime, so the counts depend on random
    // deaths as well as births.
    auto run = [](std::uint64_t seed) {
        pw::Random::Seed(seed);
        pw::World w;
        auto e = w.CreateObject("rain")->AddComponent<Emitter>();
        e->rateOverTime = 80;
        e->lifetime = {0.2f, 1.0f};
        e->velocityMode = Emitter::VelocityMode::Sphere;
        std::vector<int> counts;
        for (int i = 0; i < 60; ++i) {
            w.Frame(kFrame);
            counts.push_back(e->particleCount());
        }
        return std::pair{counts, e->particles().front().position};
    };
    const auto first = run(42);
    const auto again = run(42);
    EXPECT_EQ(first.first, again.first);
    EXPECT_EQ(first.second, again.second);
    EXPECT_NE(run(43).second, first.second);
}

// An effect only shows: however many particles a run sends out, the game's
// own random numbers (where stones spawn, how pieces spin) come out the same.
TEST_F(ParticleEmitterTest, ParticlesNeverMoveTheGamesRandomNumbers) {
    // Turns on the random options and draws one game number after each frame. If Emit or the frame
    // took even one value from the game's sequence, the later draws would shift away from the run
    // without particles.
    auto gameDraws = [](int particlesPerFrame) {
        pw::Random::Seed(42);
        pw::World w;
        auto e = w.CreateObject("dust")->AddComponent<Emitter>();
        e->rateOverTime = 0;
        e->velocityMode = Emitter::VelocityMode::Sphere;
        e->randomVelocity = {1, 1, 1};
        e->spawnBox = {1, 1, 1};
        std::vector<float> draws;
        for (int i = 0; i < 20; ++i) {
            e->Emit(particlesPerFrame);
            w.Frame(kFrame);
            draws.push_back(pw::Random::Range(0.0f, 1.0f));
        }
        return draws;
    };
    const std::vector<float> none = gameDraws(0);
    EXPECT_EQ(gameDraws(1), none);
    EXPECT_EQ(gameDraws(50), none);
}

TEST_F(ParticleEmitterTest, StartSizesSpanTheirRange) {
    emitter->startSize = {0.2f, 0.5f};
    emitter->Emit(300);
    // Both begin outside the range on the far side, so the first particle replaces them.
    float smallest = 1, largest = 0;
    for (const Emitter::Particle& p : emitter->particles()) {
        smallest = std::min(smallest, p.size);
        largest = std::max(largest, p.size);
    }
    EXPECT_GE(smallest, 0.2f);
    EXPECT_LE(largest, 0.5f);
    // The lowest 0.02 is a fifteenth of the range, so about 20 of 300 evenly spread sizes should
    // fall there; likewise at the top.
    EXPECT_LT(smallest, 0.22f);
    EXPECT_GT(largest, 0.48f);
}

TEST_F(ParticleEmitterTest, StartVelocityFollowsItsMode) {
    const pw::Quaternion turn = pw::Quaternion::Euler(0, 90, 0);  // +z becomes +x
    // The turn is what tells World from Local: the same start velocity stays on +z in one and
    // comes out along +x in the other.
    object->transform().SetRotation(turn);
    emitter->startVelocity = {0, 0, 3};
    emitter->startSpeed = {2, 4};
    emitter->coneAngle = 20;
    using Check = std::function<void(Vector3)>;
    auto speedInRange = [](Vector3 v) {
        EXPECT_GE(v.magnitude(), 2 - 1e-4f);
        EXPECT_LE(v.magnitude(), 4 + 1e-4f);
    };
    const struct {
        Emitter::VelocityMode mode;
        Check check;
    } cases[] = {
        {Emitter::VelocityMode::World,
         [](Vector3 v) {
             EXPECT_EQ(v, (Vector3{0, 0, 3}));
         }},
        {Emitter::VelocityMode::Local,
         [](Vector3 v) {
             EXPECT_NEAR(v.x, 3, 1e-5f);
             EXPECT_NEAR(v.z, 0, 1e-5f);
         }},
        {Emitter::VelocityMode::Cone,
         [&](Vector3 v) {
             speedInRange(v);
             // The cone opens around the object's turned forward, +x. Within 20 degrees of it the
             // dot product is at least cos 20, about 0.94.
             EXPECT_GE(Vector3::Dot(v.normalized(), Vector3::right()),
                       std::cos(20 * pw::mathf::kDegToRad) - 1e-5f);
         }},
        {Emitter::VelocityMode::Sphere, speedInRange},
    };
    for (const auto& c : cases) {
        // Without this, particles from the previous mode would be held to this mode's check.
        emitter->Clear();
        emitter->velocityMode = c.mode;
        emitter->Emit(100);
        for (const Emitter::Particle& p : emitter->particles())
            c.check(p.velocity);
    }
    // The sphere sends them every way.
    int behind = 0;
    // Reads what the last case left behind, so Sphere must stay last in the table. About 50 of the
    // 100 should head towards -z, and the limits leave wide room for chance.
    for (const Emitter::Particle& p : emitter->particles())
        behind += p.velocity.z < 0;
    EXPECT_GT(behind, 20);
    EXPECT_LT(behind, 80);
}

TEST_F(ParticleEmitterTest, GravityColourAndSizeChangeOverLife) {
    emitter->velocityMode = Emitter::VelocityMode::World;
    emitter->startVelocity = {};
    emitter->gravityModifier = 1;
    // Two seconds of life puts the one-second run exactly half way, where a size shrinking from
    // 0.4 to 0 is 0.2.
    emitter->lifetime = {2, 2};
    emitter->startSize = {0.4f, 0.4f};
    emitter->endSizeFactor = 0;
    emitter->Emit(1);
    Run(1.0);
    const Emitter::Particle& p = emitter->particles().front();
    // The wide tolerance allows for moving in 0.02 s steps, which can differ from the exact fall
    // by about 0.01 times kGravity.
    EXPECT_NEAR(p.position.y, -0.5f * Emitter::kGravity, 0.15f) << "a second of free fall";
    EXPECT_NEAR(p.color.a, 0.5f, 0.02f) << "half way through its fade";
    EXPECT_NEAR(p.size, 0.2f, 0.01f);
}

TEST_F(ParticleEmitterTest, PausedTimeFreezesParticlesAndTheCapHolds) {
    emitter->maxParticles = 30;
    emitter->rateOverTime = 500;
    // Uncapped, this would make about 100 particles.
    Run(0.2);
    EXPECT_EQ(emitter->particleCount(), 30);
    emitter->Clear();
    emitter->Emit(5);
    const Vector3 start = emitter->particles().front().position;
    // The frames still run but game time stands still. The rate is still 500, so a count that
    // stays at five shows that emission stopped too.
    world.SetTimeScale(0);
    Run(0.5);
    EXPECT_EQ(emitter->particleCount(), 5) << "no emission, no deaths";
    EXPECT_EQ(emitter->particles().front().position, start) << "no motion";
}

TEST_F(ParticleEmitterTest, AParticleDiesOnceItsWholeQuadIsBelowTheFloor) {
    emitter->velocityMode = Emitter::VelocityMode::World;
    emitter->startVelocity = {0, -10, 0};
    emitter->startSize = {0.5f, 0.5f};
    emitter->floorHeight = -1.0f;
    emitter->Emit(1);
    // At 10 m/s it reaches -1 after 0.1 s; its top (a quarter metre above
    // its centre) passes the floor 0.025 s later.
    Run(0.12, 0.01);
    EXPECT_EQ(emitter->particleCount(), 1) << "its top still above the floor";
    // After 0.12 s the centre is at -1.2 and the top at -0.95; by 0.14 s they are at -1.4 and
    // -1.15, wholly under the floor.
    Run(0.02, 0.01);
    EXPECT_EQ(emitter->particleCount(), 0);
}

}  // namespace
