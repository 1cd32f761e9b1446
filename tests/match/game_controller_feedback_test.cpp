// Feedback during play: the particle bursts and their timed hides, canvas
// positions for pop-up texts, and the Arcade revive clock with its
// video-not-available notice.

#include <ostream>
#include <string>

#include "match_fixture.hpp"
#include "platform/core/screen.hpp"

namespace matchtest {
namespace {

// Each burst, the group its hide clears and a burst of the other group,
// which that hide leaves alone.
struct BurstCase {
    const char* name;
    void (GameController::*show)();
    pw::Ref<pw::SceneObject> GameController::*burst;
    pw::Ref<pw::SceneObject> GameController::*sameGroup;
    pw::Ref<pw::SceneObject> GameController::*otherGroup;
};
void PrintTo(const BurstCase& c, std::ostream* os) {
    *os << c.name;
}

class Bursts : public MatchTest, public ::testing::WithParamInterface<BurstCase> {
  protected:
    // Resolves a table entry in the running scene. The table is built before a scene exists, so it
    // can hold member pointers but no objects.
    pw::Ref<pw::SceneObject>& Member(pw::Ref<pw::SceneObject> GameController::*m) {
        return match().*m;
    }
};

TEST_P(Bursts, ShowLogAndHideWithTheirGroupAfterTwoSeconds) {
    const BurstCase& c = GetParam();
    Start();
    // These two are switched on directly, not through their show methods, so the tested burst is
    // the only one of the three that schedules a hide.
    Member(c.sameGroup)->SetActive(true);
    Member(c.otherGroup)->SetActive(true);
    // Forgets what start-up logged, so that the count below belongs to this burst.
    log.clear();

    (match().*c.show)();
    EXPECT_TRUE(Shown(Member(c.burst)));
    EXPECT_EQ(log.count("Particles"), 1);

    // The hide is due at 2.0 seconds: 1.9 stops just short of it, and 0.2 more reaches 2.1, just
    // past it.
    RunScaled(1.9);
    EXPECT_TRUE(Shown(Member(c.burst)));
    RunScaled(0.2);
    EXPECT_FALSE(Shown(Member(c.burst)));
    EXPECT_FALSE(Shown(Member(c.sameGroup)));
    EXPECT_TRUE(Shown(Member(c.otherGroup)));
}

using GC = GameController;
// Good, Perfect, Awesome and Coins form one group, LevelUp and Lose the other. Each row's third
// burst comes from the opposite group, so a hide that cleared everything would fail here.
INSTANTIATE_TEST_SUITE_P(
    Match, Bursts,
    ::testing::Values(BurstCase{"Good", &GC::Show_GoodParticles, &GC::Good_Particles,
                                &GC::Coins_Particles, &GC::Lose_Particles},
                      BurstCase{"Perfect", &GC::Show_PerfectParticles, &GC::Perfect_Particles,
                                &GC::Good_Particles, &GC::LevelUp_Particles},
                      BurstCase{"Awesome", &GC::Show_AwesomeParticles, &GC::Awesome_Particles,
                                &GC::Perfect_Particles, &GC::Lose_Particles},
                      BurstCase{"Coins", &GC::Show_CoinsParticles, &GC::Coins_Particles,
                                &GC::Awesome_Particles, &GC::LevelUp_Particles},
                      BurstCase{"LevelUp", &GC::Show_LevelUpParticles, &GC::LevelUp_Particles,
                                &GC::Lose_Particles, &GC::Good_Particles},
                      BurstCase{"Lose", &GC::Show_LoseParticles, &GC::Lose_Particles,
                                &GC::LevelUp_Particles, &GC::Coins_Particles}),
    [](const auto& info) { return std::string(info.param.name); });

// Scheduled hides run on scaled time: none fires while time stands still.
TEST_F(MatchTest, BurstHidesWaitWhileTimeStandsStill) {
    Start();
    match().Show_GoodParticles();
    // One burst from each group, so that the hides of both groups are pending during the pause.
    match().Show_LevelUpParticles();
    Tap(pw::Key::Escape);
    // Fatal on failure, because with time still running the frames below would simply fire the
    // hides.
    ASSERT_FLOAT_EQ(timeScale(), 0.0f);
    Frames(600);  // ten seconds of unscaled time
    EXPECT_TRUE(Shown(match().Good_Particles));
    EXPECT_TRUE(Shown(match().LevelUp_Particles));

    Tap(pw::Key::Escape);
    // The pause used up none of the two seconds, so nearly the full delay still has to run.
    RunScaled(2.1);
    EXPECT_FALSE(Shown(match().Good_Particles));
    EXPECT_FALSE(Shown(match().LevelUp_Particles));
}

// The first hide of a group clears every burst of it shown since, also one
// shown a moment before the hide.
TEST_F(MatchTest, FirstHideClearsBurstsShownLater) {
    Start();
    match().Show_GoodParticles();
    // The first hide comes at 2.0 seconds, when the second burst has been up for only 0.5. Its own
    // hide would be due at 3.5, so at 2.1 only the first can have cleared it.
    RunScaled(1.5);
    match().Show_PerfectParticles();
    RunScaled(0.6);
    EXPECT_FALSE(Shown(match().Good_Particles));
    EXPECT_FALSE(Shown(match().Perfect_Particles));
}

// Pop-up positions on a portrait canvas of 1080 x 1920 that covers the
// screen, relative to the canvas pivot.
struct CanvasCase {
    const char* name;
    // A fraction of the camera's view, from (0, 0) at the lower left to (1, 1) at the upper right.
    pw::Vector2 viewport;
    pw::Vector2 pivot;
    // Viewport minus pivot, times the canvas size: for LowerLeft, (0 - 0.5) * 1080 = -540 and (0 -
    // 0.5) * 1920 = -960.
    pw::Vector2 expected;
};
void PrintTo(const CanvasCase& c, std::ostream* os) {
    *os << c.name;
}

class CanvasPositions : public MatchTest, public ::testing::WithParamInterface<CanvasCase> {};

TEST_P(CanvasPositions, FromTheMainCameraView) {
    const CanvasCase& c = GetParam();
    Start();
    pw::Screen& screen = world->Service<pw::Screen>();
    screen.width = 1080;
    screen.height = 1920;
    // Equal to the screen size set above, so that one canvas unit is one pixel and the expected
    // values need no scaling.
    match().canvasRect->gameObject().GetComponent<pw::Canvas>()->referenceResolution = {1080, 1920};
    match().canvasRect->pivot = c.pivot;
    for (bool perspective : {true, false}) {
        SCOPED_TRACE(perspective ? "perspective" : "orthographic");
        lens().orthographic = !perspective;
        // Works backwards from the wanted view position to a world point at depth 12. Projecting
        // that point again must give the same canvas position under either projection.
        const pw::Vector3 point = lens().ViewportToWorldPoint({c.viewport.x, c.viewport.y, 12.0f});
        const pw::Vector2 at = match().WorldToCanvasPosition(point);
        EXPECT_NEAR(at.x, c.expected.x, 0.05f);
        EXPECT_NEAR(at.y, c.expected.y, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Match, CanvasPositions,
    ::testing::Values(CanvasCase{"Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
                      CanvasCase{"LowerLeft", {0, 0}, {0.5f, 0.5f}, {-540, -960}},
                      CanvasCase{"UpperRight", {1, 1}, {0.5f, 0.5f}, {540, 960}},
                      CanvasCase{"CentreFromLowerLeftPivot", {0.5f, 0.5f}, {0, 0}, {540, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

// The revive clock drains a fixed amount per rendered frame, whatever the
// frame lasts and whatever the time scale.
struct ClockCase {
    const char* name;
    double frameSeconds;
    bool paused;
};
void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << c.name;
}

class ArcadeMatch : public MatchTest {
  protected:
    void StartArcade() {
        GameManager::Instance().game_mode = 1;
        Start();
    }
    // Runs from 1, a full clock, down to 0, an empty one.
    float fill() { return match().Clock_Image->fillAmount; }
};

class ReviveClock : public ArcadeMatch, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ReviveClock, DrainsPerFrame) {
    StartArcade();
    if (GetParam().paused) Tap(pw::Key::Escape);
    match().Bonus_Time();
    EXPECT_TRUE(Shown(match().WaitToEndPanel));
    EXPECT_FLOAT_EQ(fill(), 1.0f);
    // A full clock lasts 2000 frames, or 0.0005 per frame, so 1000 frames leave one half. In the
    // LongFrames case they stand for 500 seconds and the result is the same. The tolerance below
    // absorbs rounding from the many small steps.
    Frames(1000, GetParam().frameSeconds);
    EXPECT_NEAR(fill(), 0.5f, 1e-4f);
    EXPECT_TRUE(match().isTimer);
    EXPECT_EQ(arcade().fails, 0);
}

INSTANTIATE_TEST_SUITE_P(Match, ReviveClock,
                         ::testing::Values(ClockCase{"At60Fps", 1.0 / 60.0, false},
                                           ClockCase{"At30Fps", 1.0 / 30.0, false},
                                           ClockCase{"LongFrames", 0.5, false},
                                           ClockCase{"WhilePaused", 1.0 / 60.0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArcadeMatch, EmptiesAfter2000FramesThenFailsOnceAndStaysFull) {
    StartArcade();
    match().Bonus_Time();
    // One frame short of empty: about 0.0005 is left.
    Frames(1999);
    EXPECT_GT(fill(), 0.0f);
    EXPECT_TRUE(Shown(match().WaitToEndPanel));
    EXPECT_EQ(arcade().fails, 0);

    // The 2000th frame does it all at once: it reports the fail, stops the timer, closes the panel
    // and refills the clock.
    Frame();
    EXPECT_EQ(arcade().fails, 1);
    EXPECT_FALSE(match().isTimer);
    EXPECT_FALSE(Shown(match().WaitToEndPanel));
    EXPECT_FLOAT_EQ(fill(), 1.0f);

    // Longer than a whole drain, so a clock that had started again would report a second fail.
    Frames(2500);
    EXPECT_EQ(arcade().fails, 1);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(ArcadeMatch, DeclineStopsTheClockAndFailsOnce) {
    StartArcade();
    match().Bonus_Time();
    Frames(10);
    // Set by hand so that the decline has something to clear; otherwise the check for false could
    // pass without it.
    GameManager::Instance().isRevive = true;
    match().No_Revive_Game();
    EXPECT_FALSE(Shown(match().WaitToEndPanel));
    EXPECT_FALSE(GameManager::Instance().isRevive);
    EXPECT_EQ(arcade().fails, 1);
    // More than the 1990 frames the clock had left, so one still running would fail again.
    Frames(2500);
    EXPECT_EQ(arcade().fails, 1);
    EXPECT_FLOAT_EQ(fill(), 1.0f);
}

TEST_F(ArcadeMatch, ReviveAsksForTheVideoAsARevive) {
    StartArcade();
    match().Bonus_Time();
    match().Revive_Game();
    EXPECT_TRUE(GameManager::Instance().isRevive);
    EXPECT_EQ(video().shown, 1);
    // The clock runs on until the video's reward stops it.
    Frames(10);
    EXPECT_TRUE(match().isTimer);
    // Ten frames take off 0.005, leaving about 0.995.
    EXPECT_LT(fill(), 1.0f);
}

TEST_F(ArcadeMatch, VideoNotAvailableNoticeShowsForOneSecond) {
    StartArcade();
    // The flag acts as a request that the next frame picks up by showing the notice. It must be
    // down again once the notice has gone, or the notice would return.
    match().isVideoNot = true;
    Frame();
    EXPECT_TRUE(Shown(match().VideoNotAvailText));
    // The notice lasts one second: still up after 0.9, gone by 1.1.
    RunScaled(0.9);
    EXPECT_TRUE(Shown(match().VideoNotAvailText));
    RunScaled(0.2);
    EXPECT_FALSE(Shown(match().VideoNotAvailText));
    EXPECT_FALSE(match().isVideoNot);
    Frames(120);
    EXPECT_FALSE(Shown(match().VideoNotAvailText));
}

// Outside Arcade the clock and the notice are not processed at all.
class NotArcade : public MatchTest, public ::testing::WithParamInterface<int> {};

TEST_P(NotArcade, IgnoresClockAndNotice) {
    GameManager::Instance().game_mode = GetParam();
    Start();
    // Opening the panel and starting the timer work in these modes too; it is the per-frame
    // processing that is confined to Arcade. Both therefore stay as set, and 2500 frames, enough
    // to empty an Arcade clock, drain nothing and report no fail.
    match().Bonus_Time();
    match().isVideoNot = true;
    Frames(2500);
    EXPECT_FLOAT_EQ(match().Clock_Image->fillAmount, 1.0f);
    EXPECT_TRUE(Shown(match().WaitToEndPanel));
    EXPECT_TRUE(match().isTimer);
    EXPECT_EQ(arcade().fails, 0);
    EXPECT_FALSE(Shown(match().VideoNotAvailText));
    // Still raised, since nothing has picked the request up.
    EXPECT_TRUE(match().isVideoNot);
}

INSTANTIATE_TEST_SUITE_P(Match, NotArcade, ::testing::Values(0, 2, 3));

}  // namespace
}  // namespace matchtest
