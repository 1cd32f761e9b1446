// The pull in the range: the side view's launch impulse from a drag, the
// first-person pull that grows while held, the half-second hold, the cancel
// at the screen margin, presses the slingshot must not take, the stone pool
// and the band.

#include <cmath>

#include "match/game_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/hinge_joint.hpp"
#include "platform/render/line_renderer.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "range_fixture.hpp"

namespace {

using slingtest::Near;
using slingtest::RangeTest;

bool AimHidden(const Shooter& s) {
    for (const auto& dot : s.TrajectoryPoints) {
        if (dot->GetComponent<pw::SpriteRenderer>()->enabled()) return false;
    }
    return !s.TPV_CrossHair->activeSelf() &&
           s.FPV_CrossHair->transform().localPosition() == pw::Vector3{};
}

// ---- The side view's impulse -------------------------------------------------

struct DragCase {
    const char* name;
    pw::Vector2 to;  // the press is at the centre of the screen
    pw::Vector2 force;
    float normalizedPower;
    float angleZ;
};

void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

// Sensitivity 2.5 (the default): a drag of 0.1 across is 25, 0.1 up is 15.
const DragCase kDrags[] = {
    {"RightAndDown", {0.6f, 0.3f}, {-25.0f, 30.0f}, 0.83003f, 50.1944f},
    // Leftwards drags still launch at least 10 towards the board.
    {"LeftAndDown", {0.4f, 0.3f}, {-10.0f, 30.0f}, 0.61779f, 71.5651f},
    // (-50, 30) is longer than 45: shortened in the same direction.
    {"LongDragIsCapped", {0.7f, 0.3f}, {-38.5872f, 23.1523f}, 1.0f, 30.9638f},
    {"NoDrag", {0.5f, 0.5f}, {-10.0f, 0.0f}, 0.0f, 0.0f},
    {"TinyDrag", {0.501f, 0.501f}, {-10.0f, -0.15f}, 0.0f, 359.1406f},
};

class SideViewDrag : public RangeTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(SideViewDrag, GivesTheImpulsePowerAndRigAngles) {
    const DragCase& c = GetParam();
    ToThirdPerson();
    Press(0.5f, 0.5f);
    Move(c.to.x, c.to.y);

    const Shooter& s = shooter();
    EXPECT_TRUE(Near(s.ThrowForce, {c.force.x, c.force.y, 0.0f}, 2e-3f));
    EXPECT_NEAR(s.power, c.force.magnitude(), 2e-3f);
    EXPECT_NEAR(s.normalizedPower, c.normalizedPower, 1e-4f);
    // Degrees about z; 360 is the same turn as 0.
    EXPECT_NEAR(std::remainder(s.angle_Z - c.angleZ, 360.0f), 0.0f, 2e-3f);
    EXPECT_EQ(s.angle_Y, 0.0f);
    // The rig turns with the pull, and its band posts are sprung towards
    // the pull (45 gives 30).
    EXPECT_LT(pw::Quaternion::Angle(s.Bow->transform().rotation(),
                                    pw::Quaternion::Euler(0.0f, -180.0f, c.angleZ)),
              0.01f);
    for (const auto& joint : {s.bowJoint_1, s.bowJoint_2}) {
        ASSERT_TRUE(joint);
        EXPECT_NEAR(joint->spring().targetPosition, c.force.magnitude() / 1.5f, 2e-3f);
        EXPECT_EQ(joint->spring().damper, 40.0f);
        EXPECT_EQ(joint->spring().spring, 1000.0f);
    }
    EXPECT_EQ(log.errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pull, SideViewDrag, ::testing::ValuesIn(kDrags),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- First-person pull ---------------------------------------------------------

TEST_F(RangeTest, FirstPersonPullGrowsWithTheTimeHeldUpTo45) {
    ASSERT_TRUE(match().fpvMode);
    struct Checkpoint {
        int framesHeld;
        float power;
    };
    const Checkpoint checkpoints[] = {
        {1, 2.0f}, {15, 30.0f}, {22, 44.0f}, {23, 45.0f}, {40, 45.0f}};
    Press(0.5f, 0.5f);
    int held = 1;
    for (const Checkpoint& c : checkpoints) {
        Frames(c.framesHeld - held);
        held = c.framesHeld;
        EXPECT_NEAR(shooter().power, c.power, 1e-3f) << "after " << held << " frames";
    }
    EXPECT_EQ(shooter().normalizedPower, 1.0f);
}

TEST_F(RangeTest, FirstPersonDragTurnsTheRigAndTheCameraWithIt) {
    const pw::Quaternion seated = camera().transform().rotation();
    Press(0.5f, 0.5f);
    Move(0.6f, 0.3f);  // 0.1 right, 0.2 down: yaw 5, pitch -10
    const Shooter& s = shooter();
    EXPECT_NEAR(s.angle_Y, 5.0f, 1e-4f);
    EXPECT_NEAR(s.angle_Z, -10.0f, 1e-4f);
    const pw::Quaternion rig = pw::Quaternion::Euler(0.0f, -175.0f, -10.0f);
    EXPECT_LT(pw::Quaternion::Angle(s.Bow->transform().rotation(), rig), 0.01f);
    EXPECT_GT(pw::Quaternion::Angle(camera().transform().rotation(), seated), 5.0f);
}

// ---- The half-second hold ------------------------------------------------------

struct HoldCase {
    const char* name;
    bool firstPerson;
    int frames;  // held, from the press frame to the one before the release
    bool launches;
    double frameSeconds;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

const HoldCase kHolds[] = {
    {"FirstPersonTapOf0_3s", true, 15, false, slingtest::kFrame},
    {"FirstPersonJustShort", true, 24, false, slingtest::kFrame},
    {"FirstPersonHalfSecond", true, 25, true, slingtest::kFrame},
    // Eighths of a second add up to exactly half a second: the boundary
    // itself launches.
    {"ExactlyHalfASecond", true, 4, true, 0.125},
    {"OneEighthShort", true, 3, false, 0.125},
    // The side view runs at time scale 1.5: the hold counts scaled time.
    {"SideViewTapOf0_3s", false, 10, false, slingtest::kFrame},
    {"SideViewHalfSecond", false, 17, true, slingtest::kFrame},
};

class HoldRule : public RangeTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(HoldRule, LaunchesOnlyAfterHalfASecondAndAlwaysClearsTheAim) {
    const HoldCase& c = GetParam();
    if (!c.firstPerson) ToThirdPerson();
    frameSeconds = c.frameSeconds;
    Shooter& s = shooter();
    Press(0.5f, 0.5f);
    EXPECT_EQ(lens().fieldOfView, 70.0f);
    EXPECT_FALSE(AimHidden(s));  // the marker or the crosshair follows the pull
    Frames(c.frames - 1);
    Release(0.5f, 0.5f);

    EXPECT_EQ(log.count("Strech"), 1);
    EXPECT_EQ(log.count("Shoot"), 1);
    EXPECT_FALSE(s.isPressed);
    EXPECT_EQ(lens().fieldOfView, 90.0f);
    EXPECT_TRUE(AimHidden(s));
    EXPECT_EQ(s.isArrowShooted, c.launches);
    EXPECT_EQ(stone().GetComponent<Arrow>()->thrown, c.launches);
    EXPECT_EQ(stoneBody().isKinematic(), !c.launches);
    EXPECT_EQ(s.play_stopping_image->activeSelf(), c.launches);
    EXPECT_EQ(s.shoot_Time, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Pull, HoldRule, ::testing::ValuesIn(kHolds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RangeTest, LaunchOverlayHidesThreeSecondsAfterTheLaunch) {
    Hold(0.5f, 0.5f, 25);
    ASSERT_TRUE(shooter().isArrowShooted);
    const double launched = world->time().time;
    while (world->time().time < launched + 2.9)
        Frame();
    EXPECT_TRUE(shooter().play_stopping_image->activeSelf());
    while (world->time().time < launched + 3.1)
        Frame();
    EXPECT_FALSE(shooter().play_stopping_image->activeSelf());
}

// ---- The screen margin -----------------------------------------------------------

struct MarginCase {
    const char* name;
    pw::Vector2 to;
    bool cancels;
};

void PrintTo(const MarginCase& c, std::ostream* os) {
    *os << c.name;
}

const MarginCase kMargins[] = {
    {"Right", {0.99f, 0.5f}, true},          {"Left", {0.01f, 0.5f}, true},
    {"Bottom", {0.5f, 0.01f}, true},         {"Top", {0.5f, 0.99f}, true},
    {"InsideCorner", {0.97f, 0.03f}, false},
};

class ScreenMargin : public RangeTest, public ::testing::WithParamInterface<MarginCase> {};

TEST_P(ScreenMargin, LeavingTheScreenCancelsThePull) {
    const MarginCase& c = GetParam();
    ToThirdPerson();
    Shooter& s = shooter();
    Press(0.5f, 0.5f);
    Move(0.6f, 0.3f);
    ASSERT_TRUE(s.TPV_CrossHair->activeSelf());
    Move(c.to.x, c.to.y);
    EXPECT_EQ(s.outOfscreen, c.cancels);
    EXPECT_EQ(s.isPressed, !c.cancels);
    EXPECT_EQ(AimHidden(s), c.cancels);

    Frames(30);
    Release(c.to.x, c.to.y);
    EXPECT_EQ(s.isArrowShooted, !c.cancels);
    EXPECT_EQ(log.count("Shoot"), c.cancels ? 0 : 1);
    EXPECT_TRUE(AimHidden(s));
}

INSTANTIATE_TEST_SUITE_P(Pull, ScreenMargin, ::testing::ValuesIn(kMargins),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Presses the slingshot does not take ------------------------------------------

struct OffCase {
    const char* name;
    void (*stop)(GameController&);
    void (*resume)(GameController&);
};

void PrintTo(const OffCase& c, std::ostream* os) {
    *os << c.name;
}

const OffCase kOff[] = {
    {"Paused", [](GameController& m) { m.TogglePause(); },
     [](GameController& m) { m.TogglePause(); }},
    {"NotStarted",
     [](GameController& m) {
         m.isPlaying = false;
         m.gameState = GameController::State::StartUp;
     },
     [](GameController& m) { m.StartPlay(); }},
};

class MatchOff : public RangeTest, public ::testing::WithParamInterface<OffCase> {};

TEST_P(MatchOff, PressesAreIgnoredAndTheHoldTimerStands) {
    const OffCase& c = GetParam();
    Shooter& s = shooter();
    c.stop(match());
    Press(0.5f, 0.5f);
    EXPECT_FALSE(s.isPressed);
    EXPECT_EQ(log.count("Strech"), 0);
    Release(0.5f, 0.5f);

    // A pull under way when play stops: neither the timer nor the release
    // move until play resumes.
    c.resume(match());
    Press(0.5f, 0.5f);
    Frames(9);
    const float held = s.shoot_Time;
    EXPECT_GT(held, 0.0f);
    c.stop(match());
    Frames(20);
    Release(0.5f, 0.5f);
    EXPECT_EQ(s.shoot_Time, held);
    EXPECT_TRUE(s.isPressed);
    c.resume(match());
    Frame();
    EXPECT_GT(s.shoot_Time, held);
}

INSTANTIATE_TEST_SUITE_P(Pull, MatchOff, ::testing::ValuesIn(kOff),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RangeTest, PressOnTheInterfaceIsNotAPull) {
    // The view button, near the top right corner of the HUD.
    const pw::ViewportPoint button{1.0f - 250.0f / 1920.0f, 1.0f - 80.0f / 1080.0f};
    world->input().Apply({0.0, pw::InputEvent::Type::Move, button});
    ASSERT_TRUE(world->input().PointerOverInterface());
    Press(button.x, button.y);
    EXPECT_FALSE(shooter().isPressed);
    Frames(30);
    Release(button.x, button.y);
    EXPECT_FALSE(match().fpvMode);  // the button did its work
    EXPECT_FALSE(shooter().isArrowShooted);
    EXPECT_EQ(log.count("Strech"), 0);

    // The next press in the open is a pull again.
    Press(0.5f, 0.5f);
    EXPECT_TRUE(shooter().isPressed);
    EXPECT_EQ(log.count("Strech"), 1);
}

// ---- The stone pool ---------------------------------------------------------------

TEST_F(RangeTest, PoolGrowsOnlyWhenEveryStoneIsActiveAndReusesTheFirstInactive) {
    Shooter& s = shooter();
    const pw::Vector3 spawn{scenes::kRangeSpawnX, scenes::kRangeSpawnY, 0.0f};
    ASSERT_EQ(s.Arrows.size(), 1u);
    for (int i = 0; i < 4; ++i)
        s.SpawnArrow(spawn, 1.0f);
    ASSERT_EQ(s.Arrows.size(), 5u);
    s.SpawnArrow(spawn, 1.0f);  // five active: a sixth
    ASSERT_EQ(s.Arrows.size(), 6u);
    EXPECT_EQ(s.currentArrow, s.Arrows[5]);

    s.Arrows[3]->SetActive(false);
    s.Arrows[1]->SetActive(false);
    s.SpawnArrow(spawn, 1.0f);
    EXPECT_EQ(s.Arrows.size(), 6u);
    ASSERT_EQ(s.currentArrow, s.Arrows[1]);
    EXPECT_TRUE(s.Arrows[1]->activeSelf());
    EXPECT_FALSE(s.Arrows[3]->activeSelf());

    // Loaded: on the rig, kinematic, in the pouch.
    pw::SceneObject& loaded = *s.currentArrow;
    EXPECT_EQ(loaded.parent(), s.Bow);
    EXPECT_TRUE(Near(loaded.transform().localPosition(), {-3.0f, -0.81f, 0.65f}, 1e-5f));
    EXPECT_LT(pw::Quaternion::Angle(loaded.transform().rotation(),
                                    pw::Quaternion::Euler(0.0f, -90.0f, 0.0f)),
              0.01f);
    EXPECT_TRUE(loaded.GetComponent<pw::Rigidbody>()->isKinematic());
    EXPECT_EQ(s.BowStringMiddle, loaded.child(0)->child(2));
    for (const auto& stone : s.Arrows)
        EXPECT_EQ(stone->parent(), s.Bow);
    EXPECT_EQ(log.errors(), 0);
}

// ---- The band ----------------------------------------------------------------------

TEST_F(RangeTest, BandRunsThroughThePouchUntilTheLaunch) {
    Shooter& s = shooter();
    const pw::LineRenderer& band = *s.BowString;
    auto expectBand = [&](pw::Vector3 middle) {
        ASSERT_EQ(band.positionCount(), 3);
        EXPECT_TRUE(Near(band.GetPosition(0), s.BowStringStart->transform().position(), 1e-5f));
        EXPECT_TRUE(Near(band.GetPosition(1), middle, 1e-5f));
        EXPECT_TRUE(Near(band.GetPosition(2), s.BowStringEnd->transform().position(), 1e-5f));
    };
    Press(0.5f, 0.5f);
    Frames(24);
    expectBand(s.BowStringMiddle->transform().position());
    Release(0.5f, 0.5f);
    ASSERT_TRUE(s.isArrowShooted);
    Frame();
    expectBand(s.BowStringStart->transform().position());
}

}  // namespace
