// Rigid bodies: force modes, kinematic bodies and switching, rest and sleep,
// poses shared with the Transform, and leaving and rejoining the simulation.

#include <gtest/gtest.h>

#include <cmath>

#include "physics_scenery.hpp"

using pw::ForceMode;
using pw::Quaternion;
using pw::Vector3;
using pwtest::PhysicsTest;

namespace {

// The expected values below imply a step of 0.02 s, so 50 steps are one second. A new fixed step
// would shift the literal expectations but not those written with kDt.
constexpr float kDt = pw::Time::kFixedDeltaTime;

// Compares component by component with an absolute tolerance; a tolerance of 0 demands equal
// values, which the tests use where a pose must not drift at all.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Force modes ---------------------------------------------------------------------

struct PushCase {
    const char* name;
    bool angular;
    // With that turn the body's +z points along world +x, which is why relative cases push along z
    // and expect a change along x.
    bool relative;     // given in the body's axes (the body is turned 90° about y)
    // Such a push has to be kept until the body enters the simulation and then act in full on the
    // first step.
    bool beforeBuilt;  // added before the body's first step
    ForceMode mode;
    Vector3 value;
    Vector3 expectedChange;  // of the velocity (or angular velocity), world axes
};

// GoogleTest finds this overload by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const PushCase& c, std::ostream* out) {
    *out << c.name;
}

// GoogleTest builds a new fixture for each case, so a velocity or setting from one case can't
// reach the next.
class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<PushCase> {};

// A ball of 2 kg and radius 0.5 m: inertia 0.4·m·r² = 0.2 kg·m².
TEST_P(ForceModes, ChangeTheVelocityOverTheNextStepOnly) {
    const PushCase c = GetParam();
    auto o = scene.Object("ball", {}, Quaternion::Euler(0, 90, 0));
    scene.Sphere(*o, 0.5f);
    auto body = scene.Body(*o, 2.0f);
    // Gravity would add its own 9.81 · dt to every reading, and angular drag would shrink the spin
    // between the two readings compared below.
    body->SetUseGravity(false);
    body->SetAngularDrag(0.0f);
    // Raised far above the largest expected spin, 5 rad/s, so that the cap tested separately below
    // can't clip a result here.
    body->SetMaxAngularVelocity(1000.0f);
    auto push = [&] {
        if (c.angular) {
            c.relative ? body->AddRelativeTorque(c.value, c.mode)
                       : body->AddTorque(c.value, c.mode);
        } else {
            c.relative ? body->AddRelativeForce(c.value, c.mode) : body->AddForce(c.value, c.mode);
        }
    };
    auto read = [&] { return c.angular ? body->angularVelocity() : body->velocity(); };

    // Either way exactly one step follows the push, so both orders share the same expected change.
    if (c.beforeBuilt) {
        push();
    } else {
        scene.Frames(1);
        push();
    }
    scene.Frames(1);
    const Vector3 after = read();
    ExpectNear(after, c.expectedChange, 1e-4f);
    // A second step without a push must leave the velocity alone. A force that was not cleared
    // after its step would add another 0.1 m/s here.
    scene.Frames(1);
    ExpectNear(read(), after, 1e-6f);
}

// Worked for 2 kg, 0.2 kg·m² and a step of 0.02 s: a force of 10 gives 10 · 0.02 / 2 = 0.1 m/s, an
// impulse of 10 gives 10 / 2 = 5 m/s, and a torque of 1 gives 1 · 0.02 / 0.2 = 0.1 rad/s. The case
// names become part of the test names, so they must be unique and hold just letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(
        // F·dt/m, a·dt, J/m, Δv.
        PushCase{"force", false, false, false, ForceMode::Force, {10, 0, 0}, {0.1f, 0, 0}},
        PushCase{
            "acceleration", false, false, false, ForceMode::Acceleration, {10, 0, 0}, {0.2f, 0, 0}},
        PushCase{"impulse", false, false, false, ForceMode::Impulse, {10, 0, 0}, {5, 0, 0}},
        PushCase{"velocity_change",
                 false,
                 false,
                 false,
                 ForceMode::VelocityChange,
                 {10, 0, 0},
                 {10, 0, 0}},
        PushCase{"relative_force", false, true, false, ForceMode::Force, {0, 0, 10}, {0.1f, 0, 0}},
        PushCase{"relative_impulse", false, true, false, ForceMode::Impulse, {0, 0, 10}, {5, 0, 0}},
        PushCase{
            "force_before_built", false, true, true, ForceMode::Force, {0, 0, 10}, {0.1f, 0, 0}},
        // τ·dt/I, α·dt, L/I, Δω.
        PushCase{"torque", true, false, false, ForceMode::Force, {0, 1, 0}, {0, 0.1f, 0}},
        PushCase{"angular_acceleration",
                 true,
                 false,
                 false,
                 ForceMode::Acceleration,
                 {0, 1, 0},
                 {0, 0.02f, 0}},
        PushCase{"torque_impulse", true, false, false, ForceMode::Impulse, {0, 1, 0}, {0, 5, 0}},
        PushCase{"angular_velocity_change",
                 true,
                 false,
                 false,
                 ForceMode::VelocityChange,
                 {0, 1, 0},
                 {0, 1, 0}},
        PushCase{
            "relative_torque_impulse", true, true, false, ForceMode::Impulse, {0, 0, 1}, {5, 0, 0}},
        PushCase{
            "torque_before_built", true, false, true, ForceMode::Force, {0, 1, 0}, {0, 0.1f, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ForcesWakeASleepingBody) {
    scene.Ground();
    auto stone = scene.Stone("stone", {0, 0.1f, 0});
    // Four seconds, enough for the stone to settle; the assertion after it stops the test if there
    // is no sleeping body to wake.
    scene.Frames(200);
    ASSERT_TRUE(stone->IsSleeping());
    stone->AddForce({0, 5, 0}, ForceMode::Impulse);
    // Read before any further step: AddForce itself has to wake the body, not the step that
    // applies the impulse.
    EXPECT_FALSE(stone->IsSleeping());
    scene.Frames(5);
    // Rising from 0.1 m to above 0.5 m within 0.1 s shows that the impulse was applied and not
    // lost in the waking.
    EXPECT_GT(stone->position().y, 0.5f);
}

TEST_F(PhysicsTest, SpinIsCappedAtTheMaximumAngularVelocity) {
    // The sling's spin: a torque impulse far beyond what a small stone takes.
    auto stone = scene.Stone("stone", {});
    stone->SetUseGravity(false);
    stone->SetAngularDrag(0.0f);
    // The body is unrotated, so its own z axis is the world's and the spin should come out
    // negative about z.
    stone->AddRelativeTorque({0, 0, -150}, ForceMode::Impulse);
    scene.Frames(2);
    EXPECT_NEAR(stone->angularVelocity().magnitude(), pw::Rigidbody::kDefaultMaxAngularVelocity,
                1e-3f);
    // The cap shortens the spin vector but must keep its direction, hence the separate check of
    // the sign.
    EXPECT_LT(stone->angularVelocity().z, 0.0f);
}

TEST_F(PhysicsTest, DragSlowsEachStepByDragTimesTheStep) {
    auto stone = scene.Stone("stone", {});
    stone->SetUseGravity(false);
    stone->SetDrag(2.0f);
    stone->SetVelocity({10, 0, 0});
    scene.Frames(50);
    // Each step multiplies the speed by 1 - 2 · 0.02 = 0.96, so 50 steps leave 10 · 0.96^50, about
    // 1.30 m/s. Continuous exponential decay would give about 1.35, which the tolerance rejects.
    EXPECT_NEAR(stone->velocity().x, 10.0f * std::pow(1.0f - 2.0f * kDt, 50.0f), 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    auto stone = scene.Stone("stone", {});
    // Gravity stays on, so the frozen y axis has to hold against it as well as against the push.
    stone->SetConstraints(pw::Rigidbody::kFreezePositionY | pw::Rigidbody::kFreezeRotation);
    stone->AddForce({3, 3, 3}, ForceMode::VelocityChange);
    stone->AddTorque({1, 1, 1}, ForceMode::VelocityChange);
    scene.Frames(25);
    // The free axes cover 3 m/s · 25 · 0.02 s = 1.5 m, while y stays at its start.
    ExpectNear(stone->position(), {1.5f, 0, 1.5f}, 1e-3f);
    ExpectNear(stone->angularVelocity(), {}, 1e-6f);
}

// ---- Gravity ----------------------------------------------------------------------------

TEST_F(PhysicsTest, GravitySettingsDefaultDownwardsAndMoveWhatUsesThem) {
    auto& physics = scene.physics();
    ExpectNear(physics.gravity(), {0, -9.81f, 0}, 0.0f);
    EXPECT_EQ(physics.gravity2D(), (pw::Vector2{0, -9.81f}));

    auto falling = scene.Stone("falling", {0, 10, 0});
    auto floating = scene.Stone("floating", {5, 10, 0});
    floating->SetUseGravity(false);
    // Set after both stones exist: gravity is a setting of the whole simulation that bodies pick
    // up as they step, not a value fixed when they are created.
    physics.SetGravity({0, -1.62f, 0});
    physics.SetGravity2D({0, -3.0f});
    scene.Frames(50);
    // After one second at 1.62 m/s² the speed equals the gravity value itself.
    EXPECT_NEAR(falling->velocity().y, -1.62f, 1e-3f);
    ExpectNear(floating->velocity(), {}, 0.0f);
    // The 2D gravity is kept apart from the 3D one; setting either leaves the other as it was.
    EXPECT_EQ(physics.gravity2D(), (pw::Vector2{0, -3.0f}));
}

// ---- Rest and sleep -----------------------------------------------------------------------

struct LandingCase {
    const char* name;
    // Centre of the stone, which rests at a height of 0.1 on the ground.
    Vector3 start;
    Vector3 velocity;
    // A discrete body this fast would pass through the ground in one step.
    bool continuous = false;
};

void PrintTo(const LandingCase& c, std::ostream* out) {
    *out << c.name;
}

class Landing : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

// Every throw must end in the same state whatever its start: on the surface, motionless and
// asleep, and it must stay that way.
TEST_P(Landing, StoneComesToRestAndFallsAsleepWithinAFewSeconds) {
    scene.Ground();
    auto stone = scene.Stone("stone", GetParam().start);
    stone->SetVelocity(GetParam().velocity);
    if (GetParam().continuous) stone->SetCollisionDetection(pw::CollisionDetection::Continuous);
    int framesToSleep = 0;
    // The bound of 400 steps is 8 s, beyond the 6 s allowed below, so a stone that never settles
    // ends the loop and fails instead of hanging the test.
    while (!stone->IsSleeping() && framesToSleep < 400) {
        scene.Frames(1);
        ++framesToSleep;
    }
    EXPECT_LE(framesToSleep * kDt, 6.0f);
    EXPECT_TRUE(stone->IsSleeping());
    // Catches a stone that fell asleep in mid-air, sunk into the ground or below it.
    EXPECT_NEAR(stone->position().y, 0.1f, 0.01f);
    ExpectNear(stone->velocity(), {}, 1e-6f);
    // Another second of stepping must not wake it: resting contact and gravity alone are no reason
    // to leave sleep.
    scene.Frames(50);
    EXPECT_TRUE(stone->IsSleeping());
}

// The fastest case falls 43.8 · 0.02 = 0.876 m in a step, far more than the stone's size, hence
// its continuous flag.
INSTANTIATE_TEST_SUITE_P(
    Throws, Landing,
    ::testing::Values(LandingCase{"dropped", {0, 1, 0}, {}},
                      LandingCase{"thrown", {0, 1, 0}, {8, 5, 0}},
                      LandingCase{"rolled", {0, 0.1f, 0}, {0, 0, 3}},
                      LandingCase{"full_power_downwards", {0, 1, 0}, {-10, -43.8f, 3}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A box drifting through empty space (no gravity) at a steady speed: it
// sleeps once it has counted as at rest for its delay, and only if its
// speed is below its sleep speed.
struct SleepCase {
    const char* name;
    float drift;       // m/s
    float sleepSpeed;  // m/s; the angular one stays at its default
    float delay;       // seconds
    // A case that sleeps needs a delay comfortably shorter than the watch, or the loop gives up
    // before the body can.
    bool sleeps;       // within kWatchSeconds
};

void PrintTo(const SleepCase& c, std::ostream* out) {
    *out << c.name;
}

class SleepDelay : public PhysicsTest, public ::testing::WithParamInterface<SleepCase> {};

// About 150 steps, six times the 0.5 s delay of the drifting case that must stay awake.
constexpr float kWatchSeconds = 3.0f;

TEST_P(SleepDelay, BodySleepsAfterRestingForItsDelayBelowItsSleepSpeed) {
    const SleepCase c = GetParam();
    auto o = scene.Object("piece", {});
    scene.Box(*o, {0.1f, 0.1f, 0.1f});
    auto body = scene.Body(*o);
    body->SetUseGravity(false);
    // Just the linear threshold varies; the body never spins, so the angular one is met
    // throughout.
    body->SetSleepSpeeds(c.sleepSpeed, pw::Rigidbody::kDefaultSleepAngularSpeed);
    body->SetSleepDelay(c.delay);
    body->SetVelocity({c.drift, 0, 0});
    const int watch = static_cast<int>(kWatchSeconds / kDt);
    int frames = 0;
    while (!body->IsSleeping() && frames < watch) {
        scene.Frames(1);
        ++frames;
    }
    // The delay bounds below have no meaning for a body that stayed awake, so that case ends here.
    if (!c.sleeps) {
        EXPECT_FALSE(body->IsSleeping());
        return;
    }
    ASSERT_TRUE(body->IsSleeping());
    // Not before its delay, and at most a few steps after it.
    EXPECT_GE(frames * kDt, c.delay);
    // For a delay of 0.5 s this accepts 25 to 29 steps; for no delay, 0 to 4.
    EXPECT_LE(frames * kDt, c.delay + 4 * kDt);
}

INSTANTIATE_TEST_SUITE_P(
    Rest, SleepDelay,
    ::testing::Values(
        SleepCase{"still_default_delay", 0.0f, pw::Rigidbody::kDefaultSleepLinearSpeed,
                  pw::Rigidbody::kDefaultSleepDelay, true},
        SleepCase{"still_short_delay", 0.0f, pw::Rigidbody::kDefaultSleepLinearSpeed, 0.5f, true},
        SleepCase{"still_no_delay", 0.0f, pw::Rigidbody::kDefaultSleepLinearSpeed, 0.0f, true},
        SleepCase{"drifting_faster_than_the_default_speed", 0.12f,
                  pw::Rigidbody::kDefaultSleepLinearSpeed, 0.5f, false},
        SleepCase{"drifting_below_a_raised_speed", 0.12f, 0.15f, 0.5f, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A kinematic body's sleep state follows from how long its pose has been unchanged, so moving it
// restarts the count.
TEST_F(PhysicsTest, KinematicBodyReadsAsleepOnceItKeepsStill) {
    auto o = scene.Object("rig", {});
    scene.Box(*o, {1, 1, 1});
    auto body = scene.Body(*o);
    body->SetKinematic(true);

    // Rounded up to whole steps, plus one, so that the full rest time has surely passed whatever
    // the step length.
    const int restFrames =
        static_cast<int>(std::ceil(pw::Rigidbody::kKinematicRestSeconds / kDt)) + 1;
    scene.Frames(restFrames);
    EXPECT_TRUE(body->IsSleeping());

    // Moving the Transform is enough to wake the body, but that shows after the next step, when
    // the new pose is noticed.
    o->transform().SetPosition({0, 0, 1});
    scene.Frames(1);
    EXPECT_FALSE(body->IsSleeping());
    scene.Frames(restFrames);
    EXPECT_TRUE(body->IsSleeping());
    // Unlike a move, WakeUp takes effect at once, without a step in between.
    body->WakeUp();
    EXPECT_FALSE(body->IsSleeping());
}

TEST_F(PhysicsTest, ALaunchedStoneStoppedByMakingItKinematicReadsAsleep) {
    // What the projectile does on a contact: freeze where it touched, then
    // fail once the rest check reports it still.
    auto stone = scene.Stone("stone", {});
    stone->SetVelocity({20, 5, 0});
    scene.Frames(10);
    // Guards the check below: the stone has to be awake in flight, so that reading asleep later
    // comes from the switch.
    ASSERT_FALSE(stone->IsSleeping());
    const Vector3 stoppedAt = stone->position();
    stone->SetKinematic(true);
    // Ten steps are 0.2 s, so this relies on kKinematicRestSeconds being short enough to pass
    // within them.
    scene.Frames(10);
    EXPECT_TRUE(stone->IsSleeping());
    // No leftover of the launch velocity may carry the stone on, not even by a rounding error.
    ExpectNear(stone->position(), stoppedAt, 0.0f);
}

// ---- Kinematic bodies --------------------------------------------------------------------

TEST_F(PhysicsTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    scene.Ground();
    auto paddle = scene.Object("paddle", {-2, 0.5f, 0});
    scene.Box(*paddle, {0.2f, 1, 2});
    auto paddleBody = scene.Body(*paddle);
    paddleBody->SetKinematic(true);
    auto crate = scene.Object("crate", {0, 0.25f, 0});
    scene.Box(*crate, {0.5f, 0.5f, 0.5f});
    auto crateBody = scene.Body(*crate);
    // Lets the crate settle on the ground before the paddle starts to move.
    scene.Frames(5);

    // The paddle moves 50 · 0.05 = 2.5 m, from -2 to 0.5. Its front face is 0.1 m ahead of its
    // centre and meets the crate's face at -0.25 after about 33 steps.
    for (int i = 0; i < 50; ++i) {
        paddle->transform().Translate({0.05f, 0, 0}, true);
        scene.Frames(1);
        // The body must match the Transform after the same frame, with no lag of a step.
        ASSERT_NEAR(paddleBody->position().x, -2 + 0.05f * (i + 1), 1e-5f);
    }
    // No velocity was set; it comes from the distance moved per step, 0.05 / 0.02 = 2.5 m/s.
    EXPECT_NEAR(paddleBody->velocity().x, 0.05f / kDt, 1e-3f);
    EXPECT_GT(crate->transform().position().x, 0.3f);
}

TEST_F(PhysicsTest, SwitchingToDynamicKeepsThePoseAndStartsFromRest) {
    // The sling's launch: kinematic while loaded, then dynamic with an impulse.
    auto rig = scene.Object("rig", {5, 2, 0});
    auto stone = scene.Object("stone", {}, Quaternion::identity(), rig);
    scene.Sphere(*stone, 0.1f);
    auto body = scene.Body(*stone, 0.5f);
    body->SetKinematic(true);
    // Relative to the rig at (5, 2, 0), this puts the stone at (2, 1.19, 0.65) in the world. The
    // body must work with that world pose, not the local one.
    stone->transform().SetLocalPosition({-3, -0.81f, 0.65f});
    scene.Frames(3);
    for (int i = 0; i < 5; ++i) {  // pulled back while aiming
        stone->transform().Translate({0.1f, 0, 0}, true);
        scene.Frames(1);
    }
    const Vector3 loaded = stone->transform().position();
    // The pull has left the body with a velocity, about 5 m/s, so the zero expected after the
    // switch is a real change.
    ASSERT_GT(body->velocity().magnitude(), 0.0f);

    body->SetKinematic(false);
    // Checked before any step: the switch itself must keep the pose and drop the velocity, or the
    // pull would add to the launch.
    ExpectNear(body->position(), loaded, 1e-6f);
    ExpectNear(body->velocity(), {}, 0.0f);
    body->AddForce({-10, 10, 0}, ForceMode::Impulse);
    scene.Frames(1);
    // An impulse of 10 on 0.5 kg gives 20 m/s per axis, and the same step already takes 9.81 ·
    // 0.02 = 0.196 m/s off the upward speed.
    ExpectNear(body->velocity(), {-20, 20 - 9.81f * kDt, 0}, 1e-3f);
}

// ---- Poses shared with the Transform -------------------------------------------------------

TEST_F(PhysicsTest, DynamicBodyWritesItsPoseAndFollowsATransformMovedByHand) {
    auto stone = scene.Stone("stone", {0, 10, 0});
    scene.Frames(10);
    pw::Transform& t = stone->transform();
    ExpectNear(t.position(), stone->position(), 0.0f);
    EXPECT_LT(t.position().y, 10.0f);
    const float fallSpeed = stone->velocity().y;

    t.SetPosition({3, 20, 0});  // teleport: velocity kept
    scene.Frames(1);
    EXPECT_NEAR(stone->position().x, 3.0f, 1e-5f);
    // The step adds gravity to the velocity first and then moves by the new velocity: from about
    // -1.96 m/s to -2.16, so the stone drops 0.043 m below 20.
    EXPECT_NEAR(stone->position().y, 20 + (fallSpeed - 9.81f * kDt) * kDt, 1e-4f);

    // Setting the body's pose moves the Transform at once.
    stone->SetRotation(Quaternion::Euler(0, 0, 30));
    // Angle is in degrees; no step has run since the write.
    EXPECT_NEAR(Quaternion::Angle(t.rotation(), Quaternion::Euler(0, 0, 30)), 0.0f, 1e-2f);
    stone->SetPosition({-1, 4, 2});
    ExpectNear(t.position(), {-1, 4, 2}, 1e-6f);
}

TEST_F(PhysicsTest, WritingTheRotationEveryStepKeepsTheVelocity) {
    // The projectile turns its nose along its flight in each physics step.
    struct NoseAlong : pw::Component {
        // Has to be assigned before the first step, since the hook uses it without a check.
        pw::Ref<pw::Rigidbody> body;
        void OnPhysicsStep() override {
            // A zero velocity has no direction to look along, so the rotation is left as it is.
            if (body->velocity().sqrMagnitude() > 0) {
                body->SetRotation(Quaternion::LookRotation(body->velocity()));
            }
        }
    };
    auto stone = scene.Stone("stone", {});
    stone->gameObject().AddComponent<NoseAlong>()->body = stone;
    stone->SetVelocity({10, 10, 0});
    scene.Frames(50);
    EXPECT_NEAR(stone->velocity().x, 10.0f, 1e-4f);
    // One second of gravity takes 9.81 m/s off the climb; a rotation write that reset or turned
    // the velocity would show here.
    EXPECT_NEAR(stone->velocity().y, 10 - 9.81f, 1e-3f);
    const Vector3 nose = stone->transform().forward();
    // The tolerance allows about 8 degrees, so a nose set from the velocity of the step before,
    // roughly 1 degree off, still passes.
    EXPECT_NEAR(Vector3::Dot(nose, stone->velocity().normalized()), 1.0f, 1e-2f);
}

// ---- Leaving and rejoining ------------------------------------------------------------------

TEST_F(PhysicsTest, InactiveObjectsLeaveTheSimulationAndComeBackAtRest) {
    scene.Ground();
    auto stone = scene.Stone("stone", {0, 5, 0});
    scene.Frames(10);
    // Compared relatively below, because the ground may count as well as the stone.
    const std::size_t simulated = scene.physics().simulatedObjectCount();

    stone->gameObject().SetActive(false);
    // Leaving takes effect at once, before any step.
    EXPECT_FALSE(stone->isSimulated());
    EXPECT_EQ(scene.physics().simulatedObjectCount(), simulated - 1);
    const Vector3 left = stone->transform().position();
    scene.Frames(20);
    ExpectNear(stone->transform().position(), left, 0.0f);

    // Moved while out of the simulation; on its return the body has to take this pose, not the one
    // it left with.
    stone->transform().SetPosition({2, 3, 0});
    stone->gameObject().SetActive(true);
    scene.Frames(1);
    EXPECT_TRUE(stone->isSimulated());
    EXPECT_EQ(scene.physics().simulatedObjectCount(), simulated);
    EXPECT_NEAR(stone->position().x, 2.0f, 1e-6f);
    // Just one step of gravity: the roughly -1.96 m/s it had when it left is gone.
    EXPECT_NEAR(stone->velocity().y, -9.81f * kDt, 1e-4f);
}

TEST_F(PhysicsTest, ColliderOfADisabledBodyStaysAsAStaticCollider) {
    auto shelf = scene.Object("shelf", {0, 1, 0});
    scene.Box(*shelf, {2, 0.2f, 2});
    auto shelfBody = scene.Body(*shelf);
    shelfBody->SetEnabled(false);  // no longer falls, but still holds things up
    auto stone = scene.Stone("stone", {0, 2, 0});
    scene.Frames(100);
    EXPECT_NEAR(shelf->transform().position().y, 1.0f, 0.0f);
    // The shelf's top is at 1 + 0.1 = 1.1 and the stone's centre rests 0.1 above it.
    EXPECT_NEAR(stone->position().y, 1.2f, 0.01f);
    // With its body disabled the collider belongs to no body, which is what makes it static.
    EXPECT_TRUE(shelf->GetComponent<pw::BoxCollider>()->attachedRigidbody() == nullptr);

    shelfBody->SetEnabled(true);  // falls, and the stone with it
    // In 20 steps a free fall covers about 0.82 m, taking the shelf from 1 to about 0.18.
    scene.Frames(20);
    EXPECT_LT(shelf->transform().position().y, 0.5f);
}

}  // namespace
