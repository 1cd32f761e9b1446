// The range's camera: the side view's zoom ease and its limits, the pivot
// kept at the left edge, the pause that holds both, the fit onto the loaded
// stone, and the switch to first-person view and back.

#include <cmath>
#include <string>
#include <vector>

#include "match/game_controller.hpp"
#include "range_fixture.hpp"

namespace {

using slingtest::Near;
using slingtest::RangeTest;

// One frame of 0.25 s of scaled time at the side view's time scale.
constexpr double kQuarterSecondFrame = 0.25 / GameController::kThirdPersonTimeScale;

struct ZoomCase {
    const char* name;
    float request;
    std::vector<float> sizes;  // after each quarter-second frame, from size 10
};

// GoogleTest finds this by the argument's type and prints the case's name in failures instead of
// its bytes.
void PrintTo(const ZoomCase& c, std::ostream* os) {
    *os << c.name;
}

// The sizes follow a sine ease-out: after a quarter of the second sin(22.5°) = 0.3827 of the way
// is done, so 10 to 20 reads 13.827. The request is limited to 4 and 50 before the easing starts.
// For 80 the first step is 10 + 40 * 0.3827 = 25.307; easing toward 80 itself would give 36.789.
const ZoomCase kZooms[] = {
    {"TenToTwenty", 20.0f, {13.827f, 17.071f, 19.239f, 20.0f, 20.0f}},
    {"BelowTheLeastSize", 2.0f, {7.704f, 5.757f, 4.457f, 4.0f, 4.0f}},
    {"AboveTheGreatestSize", 80.0f, {25.307f, 38.284f, 46.955f, 50.0f, 50.0f}},
};

class Zoom : public RangeTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(Zoom, EasesOutOverOneSecondWithinItsLimits) {
    const ZoomCase& c = GetParam();
    ToThirdPerson();
    // Set after the switch to the side view, which starts a zoom of its own; ResizeCamera then
    // replaces that zoom with one from size 10.
    lens().orthographicSize = 10.0f;
    camera().ResizeCamera(c.request, 1.0f);
    for (std::size_t i = 0; i < c.sizes.size(); ++i) {
        world->Frame(kQuarterSecondFrame);
        EXPECT_NEAR(lens().orthographicSize, c.sizes[i], 2e-3f) << "step " << i + 1;
        // The zoom is still on after steps 1 to 3 and over at step 4, when the full second has
        // passed. Step 5 checks that the size then stays put.
        EXPECT_EQ(camera().needResize, i < 3) << "step " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Camera, Zoom, ::testing::ValuesIn(kZooms),
                         [](const auto& info) { return std::string(info.param.name); });

class CameraTest : public RangeTest {
  protected:
    // The pivot's place across the view: 0 is the left edge, 1 the right.
    float PivotX() { return lens().WorldToViewportPoint(camera().pivot->transform().position()).x; }
    // Moves the camera along world x only, which takes the pivot off the left edge without
    // touching the zoom.
    void Shift(float dx) {
        pw::Vector3 p = camera().transform().position();
        p.x += dx;
        camera().transform().SetPosition(p);
    }
};

TEST_F(CameraTest, PauseHoldsTheZoomAndThePivotWhereTheyWere) {
    ToThirdPerson();
    lens().orthographicSize = 10.0f;
    camera().ResizeCamera(20.0f, 1.0f);
    world->Frame(kQuarterSecondFrame);
    ASSERT_NEAR(lens().orthographicSize, 13.827f, 2e-3f);

    match().TogglePause();
    // Displaces the camera so that the pivot needs correcting. Without it an unmoved camera would
    // not show that the pause holds the pivot's drive.
    Shift(-6.0f);
    const pw::Vector3 held = camera().transform().position();
    // Ten frames are 2.5 s of scaled time, far more than the 0.75 s the zoom has left, so a zoom
    // that ran on would have finished.
    for (int i = 0; i < 10; ++i)
        world->Frame(kQuarterSecondFrame);
    EXPECT_NEAR(lens().orthographicSize, 13.827f, 2e-3f);
    EXPECT_EQ(camera().transform().position(), held);

    match().TogglePause();
    world->Frame(kQuarterSecondFrame);
    // 17.071 is the size after the second quarter: the zoom goes on where it stopped and the
    // paused time does not count.
    EXPECT_NEAR(lens().orthographicSize, 17.071f, 2e-3f);
    EXPECT_NE(camera().transform().position().x, held.x);
}

TEST_F(CameraTest, SideViewDrivesThePivotToTheLeftEdge) {
    ToThirdPerson();
    // Lets the zoom that the switch started run out, so the pose taken next is a settled one.
    Frames(100);
    const pw::Vector3 settled = camera().transform().position();
    EXPECT_NEAR(PivotX(), 0.0f, 1e-3f);
    // Both directions, since a drive that corrects one way only would pass with a single shift.
    for (float shift : {-8.0f, 8.0f}) {
        SCOPED_TRACE(shift);
        Shift(shift);
        // Makes sure the shift really moved the pivot, by more than a tenth of the view's width,
        // before its return is tested.
        ASSERT_GT(std::abs(PivotX()), 0.1f);
        Frames(60);
        EXPECT_NEAR(PivotX(), 0.0f, 1e-3f);
        // Compared exactly: the drive may change the camera's x and nothing else.
        EXPECT_EQ(camera().transform().position().y, settled.y);
        EXPECT_EQ(camera().transform().position().z, settled.z);
    }
}

TEST_F(CameraTest, SideViewFitsTheLoadedStoneAtAboutSevenEighthsOfTheWidth) {
    ToThirdPerson();
    EXPECT_TRUE(camera().needResize);
    Frames(100);
    EXPECT_FALSE(camera().needResize);
    const float x = lens().WorldToViewportPoint(stone().transform().position()).x;
    // 1 / 1.15 is about 0.870, close to seven eighths (0.875).
    EXPECT_NEAR(x, 1.0f / 1.15f, 0.01f);
}

TEST_F(CameraTest, FocusIgnoresAStoneInFlightAndTheFirstPersonView) {
    // First-person view: no zoom for any point.
    camera().needResize = false;
    camera().ChangeCameraPosition(stone().transform().position());
    EXPECT_FALSE(camera().needResize);

    ToThirdPerson();
    Frames(80);
    Hold(0.5f, 0.5f, 20);
    ASSERT_TRUE(shooter().isArrowShooted);
    // No zoom may be running at this point, or the check after CamFocusArrow could not tell a new
    // one from the old.
    ASSERT_FALSE(camera().needResize);
    camera().CamFocusArrow();
    EXPECT_FALSE(camera().needResize);
}

TEST_F(CameraTest, BackToTheSideViewRestoresItsPoseAfterAFirstPersonFlight) {
    ToThirdPerson();
    Frames(80);
    const pw::Vector3 position = camera().transform().position();
    const pw::Quaternion rotation = camera().transform().rotation();

    match().SwitchViewMode();
    ASSERT_TRUE(match().fpvMode);
    // In first-person view the camera hangs on the bow, so its pose is checked in the bow's local
    // space.
    EXPECT_EQ(camera().gameObject().parent(), shooter().Bow);
    EXPECT_TRUE(Near(camera().transform().localPosition(), {-2.5f, 0.0f, 0.75f}, 1e-5f));
    EXPECT_LT(pw::Quaternion::Angle(camera().transform().localRotation(),
                                    pw::Quaternion::Euler(0.0f, 90.0f, 0.0f)),
              0.01f);
    EXPECT_FALSE(lens().orthographic);
    EXPECT_EQ(lens().fieldOfView, 90.0f);

    // A launch, its flight, and the next stone (which re-seats the camera).
    Frame();
    Hold(0.5f, 0.5f, 25);
    ASSERT_TRUE(shooter().isArrowShooted);
    // At most 400 frames, so a flight that never ends fails at the assertion below instead of
    // looping forever.
    for (int i = 0; i < 400 && shooter().isArrowShooted; ++i)
        Frame();
    ASSERT_FALSE(shooter().isArrowShooted);
    EXPECT_EQ(camera().gameObject().parent(), shooter().Bow);

    // Read before the switch, because the zoom it starts takes this size as its starting point.
    const float size = lens().orthographicSize;
    match().SwitchViewMode();
    EXPECT_FALSE(match().fpvMode);
    EXPECT_TRUE(lens().orthographic);
    EXPECT_FALSE(camera().gameObject().parent());
    // No frame has run since the switch, so the exact match shows a stored pose put back rather
    // than the pivot's drive settling there again.
    EXPECT_EQ(camera().transform().position(), position);
    EXPECT_LT(pw::Quaternion::Angle(camera().transform().rotation(), rotation), 1e-3f);
    // Then a zoom onto the stone just loaded.
    EXPECT_TRUE(camera().needResize);
    EXPECT_EQ(camera().fromSize, size);
}

}  // namespace
