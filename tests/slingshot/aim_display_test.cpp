// The aim display the pull shows: the side view's single marker, the dotted
// path of the aim bonus, and the first-person crosshair.

#include <cmath>

#include "match/game_controller.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "range_fixture.hpp"

namespace {

using slingtest::Near;
using slingtest::RangeTest;

// Gravity, start and velocity for the expected positions below. The start's z of -0.65 is there on
// purpose: the side view's marker and dots must come out at z 0.
constexpr float kG = 9.81f;
const pw::Vector3 kFrom{10.0f, 5.0f, -0.65f};
const pw::Vector3 kVelocity{-10.0f, 10.0f, 0.0f};

// The object must carry a sprite renderer, since the result is dereferenced unchecked.
pw::SpriteRenderer& SpriteOf(const pw::Ref<pw::SceneObject>& object) {
    return *object->GetComponent<pw::SpriteRenderer>();
}

// What one pull strength should give: the scale is 1.5 times the power, the turn 360 degrees times
// it, and blue is 1 minus it. A power of 0.25 gives 0.375, 90 degrees and 0.75.
struct MarkerCase {
    float np;
    float scale;
    float turn;  // degrees about z
    float blue;
};

void PrintTo(const MarkerCase& c, std::ostream* os) {
    *os << "power " << c.np;
}

class Marker : public RangeTest, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Marker, SitsOnThePathAtTwoTenthsAndGrowsTurnsAndTintsWithThePull) {
    const MarkerCase& c = GetParam();
    ToThirdPerson();
    Shooter& s = shooter();
    // The power is set and the display updated directly, without a pull or a frame, so the
    // expected values depend on these inputs alone.
    s.normalizedPower = c.np;
    s.UpdateTrajectory(kFrom, kVelocity);

    pw::SceneObject& marker = *s.TPV_CrossHair;
    EXPECT_TRUE(marker.activeSelf());
    // 2 units to -x and 2 - 0.1962 up, always at z 0.
    EXPECT_TRUE(Near(marker.transform().position(), {8.0f, 6.8038f, 0.0f}, 1e-4f));
    EXPECT_TRUE(Near(marker.transform().localScale(), {c.scale, c.scale, 1.0f}, 1e-6f));
    EXPECT_LT(pw::Quaternion::Angle(marker.transform().localRotation(),
                                    pw::Quaternion::Euler(0.0f, 0.0f, c.turn)),
              0.01f);
    // The tint is read from the marker's first child; the marker itself carries the position,
    // scale and turn.
    const pw::Color tint = SpriteOf(marker.child(0)).color;
    EXPECT_NEAR(tint.b, c.blue, 1e-6f);
    // Only blue follows the pull.
    const pw::Color core = pw::Color::FromBytes(255, 230, 90);
    EXPECT_EQ(tint.r, core.r);
    EXPECT_EQ(tint.g, core.g);
    EXPECT_EQ(tint.a, core.a);
    // Without the aim bonus the side view shows the marker alone, so every dot stays hidden.
    for (const auto& dot : s.TrajectoryPoints)
        EXPECT_FALSE(SpriteOf(dot).enabled());
}

INSTANTIATE_TEST_SUITE_P(Aim, Marker,
                         // A full turn reads as no turn, so the quarter
                         // turns tell how far and which way it turns.
                         ::testing::Values(MarkerCase{0.0f, 0.0f, 0.0f, 1.0f},
                                           MarkerCase{0.25f, 0.375f, 90.0f, 0.75f},
                                           MarkerCase{0.5f, 0.75f, 180.0f, 0.5f},
                                           MarkerCase{0.75f, 1.125f, 270.0f, 0.25f},
                                           MarkerCase{1.0f, 1.5f, 360.0f, 0.0f}));

TEST_F(RangeTest, DottedPathSkipsTheFirstTwoDotsAndShrinksAlongThePath) {
    ToThirdPerson();
    Shooter& s = shooter();
    // The cases below index up to dot 9, so the count has to hold before the test goes on.
    ASSERT_EQ(s.TrajectoryPoints.size(), 10u);
    // This flag swaps the single marker for the dotted path; both are never shown together.
    s.isAimExtended = true;
    s.normalizedPower = 0.5f;
    s.UpdateTrajectory(kFrom, kVelocity);

    EXPECT_FALSE(SpriteOf(s.TrajectoryPoints[0]).enabled());
    EXPECT_FALSE(SpriteOf(s.TrajectoryPoints[1]).enabled());
    EXPECT_FALSE(s.TPV_CrossHair->activeSelf());
    struct DotCase {
        int index;
        float t;  // seconds along the path
    };
    // Dot i stands at 0.05 * (i + 1) seconds. These three are the first one shown, one in the
    // middle and the last.
    for (const DotCase d : {DotCase{2, 0.15f}, DotCase{5, 0.3f}, DotCase{9, 0.5f}}) {
        SCOPED_TRACE(d.index);
        pw::SceneObject& dot = *s.TrajectoryPoints[static_cast<std::size_t>(d.index)];
        // For dot 5, at 0.3 s: x is 10 - 3 = 7, y is 5 + 3 - 0.441 = 7.559, and z is 0 although
        // the start lies at -0.65.
        const pw::Vector3 expected{kFrom.x - 10.0f * d.t,
                                   kFrom.y + 10.0f * d.t - 0.5f * kG * d.t * d.t, 0.0f};
        EXPECT_TRUE(Near(dot.transform().position(), expected, 1e-4f));
        // The size falls by a tenth with each dot: 0.8 at dot 2, 0.5 at dot 5 and 0.1 at dot 9.
        const float shrink = 1.0f - d.index / 10.0f;
        EXPECT_TRUE(Near(dot.transform().localScale(), {shrink, shrink, 1.0f}, 1e-6f));
        EXPECT_TRUE(SpriteOf(s.TrajectoryPoints[static_cast<std::size_t>(d.index)]).enabled());
        EXPECT_EQ(SpriteOf(s.TrajectoryPoints[static_cast<std::size_t>(d.index)]).sortingOrder,
                  d.index);
        // Turned along the flight at that time.
        const float heading = std::atan2(10.0f - d.t * kG, -10.0f) * 57.29578f;
        // The factor 57.29578 turns radians into degrees. For dot 5 the upward speed has dropped
        // to 10 - 2.943 = 7.057, which gives a heading of about 144.8 degrees: to the left and
        // still climbing.
        EXPECT_LT(pw::Quaternion::Angle(dot.transform().rotation(),
                                        pw::Quaternion::Euler(0.0f, 0.0f, heading)),
                  0.01f);
    }

    // The release hides every dot again.
    s.ClearAim();
    // Dots 0 and 1 were hidden all along; the loop covers them too, so clearing must not switch
    // them on.
    for (const auto& dot : s.TrajectoryPoints)
        EXPECT_FALSE(SpriteOf(dot).enabled());
}

TEST_F(RangeTest, FirstPersonCrosshairMovesOutAndRollsWithThePull) {
    // The fixture starts in first-person view, and this test relies on it: UpdateTrajectory picks
    // the display by the view.
    ASSERT_TRUE(match().fpvMode);
    Shooter& s = shooter();
    s.normalizedPower = 0.5f;
    s.UpdateTrajectory(kFrom, kVelocity);
    pw::SceneObject& crosshair = *s.FPV_CrossHair;
    // The placement is split in two: the parent holds the offset, and the crosshair below it moves
    // along its own z and rolls.
    EXPECT_TRUE(
        Near(crosshair.parentObject()->transform().localPosition(), {3.0f, -0.275f, 0.7f}, 1e-6f));
    EXPECT_TRUE(Near(crosshair.transform().localPosition(), {0.0f, 0.0f, -4.0f}, 1e-6f));
    // At half power the crosshair has rolled a quarter turn, where the side view's marker has made
    // half a turn at the same pull.
    EXPECT_LT(pw::Quaternion::Angle(crosshair.transform().localRotation(),
                                    pw::Quaternion::Euler(0.0f, 0.0f, 90.0f)),
              0.01f);
    // The side view's marker must stay off here, or two aim displays would show at once.
    EXPECT_FALSE(s.TPV_CrossHair->activeSelf());
}

// Follows the crosshair through a switch to the side view and back, so it must be turned on again
// as well as off.
TEST_F(RangeTest, CrosshairShowsOnlyInFirstPersonView) {
    EXPECT_TRUE(shooter().FPV_CrossHair->activeSelf());
    ToThirdPerson();
    EXPECT_FALSE(shooter().FPV_CrossHair->activeSelf());
    match().SwitchViewMode();
    EXPECT_TRUE(shooter().FPV_CrossHair->activeSelf());
}

}  // namespace
