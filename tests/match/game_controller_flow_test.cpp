// The match's coarse state and the global time scale: start-up, the view
// switch, pausing by key, button and focus loss, and the reload key.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "match_fixture.hpp"
#include "platform/input/input.hpp"
#include "slingshot/shooter.hpp"
#include "support/range_world.hpp"

namespace matchtest {
namespace {

using State = GameController::State;

TEST_F(MatchTest, StartUpAsksTheModeThenPlaysInFirstPersonView) {
    Start();
    // The mode is asked once, after the panels are hidden and with time at 1.
    EXPECT_EQ(mode().panelRequests, 1);
    EXPECT_EQ(mode().stateWhenAsked, State::StartUp);
    EXPECT_FLOAT_EQ(mode().timeScaleWhenAsked, 1.0f);
    EXPECT_FALSE(mode().gameUiShownWhenAsked);

    EXPECT_EQ(match().gameState, State::InGame);
    EXPECT_TRUE(match().isPlaying);
    EXPECT_TRUE(match().fpvMode);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(lens().orthographic);
    EXPECT_TRUE(Shown(match().GameUI));
    EXPECT_FALSE(Shown(match().PanelPause));
    EXPECT_FALSE(Shown(match().PanelComplete));
    EXPECT_EQ(ads->smallBannerHides, 1);
}

TEST_F(MatchTest, StartUpWithTheStartPanelUpWaitsInStartUp) {
    Start(/*modeStartsAtOnce=*/false);
    EXPECT_EQ(match().gameState, State::StartUp);
    EXPECT_FALSE(match().isPlaying);
    EXPECT_FALSE(Shown(match().GameUI));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(match().fpvMode);
}

TEST_F(MatchTest, StartUpShowsTheStoredSensitivity) {
    IODataFile stored;
    stored.sensivity = 4.0f;
    StoreSettings(stored);
    Start();
    EXPECT_FLOAT_EQ(match().sensivitySlider->value(), 4.0f);
    EXPECT_FLOAT_EQ(IO::data->sensivity, 4.0f);
}

TEST_F(MatchTest, MovingTheSensitivitySliderSavesAtOnce) {
    Start();
    match().sensivitySlider->SetValue(3.5f);
    EXPECT_FLOAT_EQ(IO::data->sensivity, 3.5f);
    EXPECT_FLOAT_EQ(SavedSettings().sensivity, 3.5f);
}

// What the player does in play, one step per frame, and where it leaves the
// match.
enum class Step { SwitchView, Escape, PauseButton };

struct PlayCase {
    const char* name;
    std::vector<Step> steps;
    float timeScale;
    State state;
    bool fpv;
};
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.name;
}

class PlayStates : public MatchTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(PlayStates, TimeScaleFollowsPauseAndView) {
    Start();
    for (Step step : GetParam().steps) {
        switch (step) {
            case Step::SwitchView:
                match().SwitchViewMode();
                Frame();
                break;
            case Step::Escape:
                Tap(pw::Key::Escape);
                break;
            case Step::PauseButton:
                match().TogglePause();
                Frame();
                break;
        }
    }
    const bool paused = GetParam().state == State::Paused;
    EXPECT_FLOAT_EQ(timeScale(), GetParam().timeScale);
    EXPECT_EQ(match().gameState, GetParam().state);
    EXPECT_EQ(match().isPlaying, !paused);
    EXPECT_EQ(Shown(match().PanelPause), paused);
    EXPECT_EQ(match().fpvMode, GetParam().fpv);
    EXPECT_EQ(lens().orthographic, !GetParam().fpv);
}

INSTANTIATE_TEST_SUITE_P(
    Match, PlayStates,
    ::testing::Values(
        PlayCase{"ThirdPersonView", {Step::SwitchView}, 1.5f, State::InGame, false},
        PlayCase{
            "BackToFirstPerson", {Step::SwitchView, Step::SwitchView}, 1.0f, State::InGame, true},
        PlayCase{"EscapePauses", {Step::Escape}, 0.0f, State::Paused, true},
        PlayCase{
            "EscapeResumesFirstPerson", {Step::Escape, Step::Escape}, 1.0f, State::InGame, true},
        PlayCase{"PausedInThirdPerson",
                 {Step::SwitchView, Step::PauseButton},
                 0.0f,
                 State::Paused,
                 false},
        PlayCase{"ResumesThirdPerson",
                 {Step::SwitchView, Step::Escape, Step::PauseButton},
                 1.5f,
                 State::InGame,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

// Escape (the phone's Back key) does nothing while the start panel or a
// result panel is up.
struct IgnoredCase {
    const char* name;
    bool modeStartsAtOnce;
    std::function<void(GameController&)> before;
};
void PrintTo(const IgnoredCase& c, std::ostream* os) {
    *os << c.name;
}

class EscapeIgnored : public MatchTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(EscapeIgnored, LeavesStateTimeAndPanelsAlone) {
    Start(GetParam().modeStartsAtOnce);
    if (GetParam().before) GetParam().before(match());
    Frame();
    const State state = match().gameState;
    const bool playing = match().isPlaying;
    const float scale = timeScale();
    Tap(pw::Key::Escape);
    EXPECT_EQ(match().gameState, state);
    EXPECT_EQ(match().isPlaying, playing);
    EXPECT_FLOAT_EQ(timeScale(), scale);
    EXPECT_FALSE(Shown(match().PanelPause));
}

INSTANTIATE_TEST_SUITE_P(
    Match, EscapeIgnored,
    ::testing::Values(IgnoredCase{"StartPanel", false, {}},
                      IgnoredCase{"LevelComplete", true,
                                  [](GameController& g) { g.CompleteLevel(); }},
                      IgnoredCase{"LevelFailed", true, [](GameController& g) { g.FailLevel(); }},
                      IgnoredCase{"MatchOver", true, [](GameController& g) { g.Complete(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Losing the focus or going to the background pauses play; coming back
// never resumes it.
struct FocusCase {
    const char* name;
    std::function<void(pw::World&, bool away)> send;
};
void PrintTo(const FocusCase& c, std::ostream* os) {
    *os << c.name;
}

class FocusLoss : public MatchTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusLoss, PausesAndNeverResumes) {
    Start();
    GetParam().send(*world, true);
    Frame();
    EXPECT_EQ(match().gameState, State::Paused);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
    EXPECT_TRUE(Shown(match().PanelPause));

    GetParam().send(*world, false);
    Frame();
    EXPECT_EQ(match().gameState, State::Paused);

    // Already paused: another loss leaves it paused.
    GetParam().send(*world, true);
    Frame();
    EXPECT_EQ(match().gameState, State::Paused);
    EXPECT_FLOAT_EQ(timeScale(), 0.0f);
}

TEST_P(FocusLoss, DoesNothingOutsidePlay) {
    Start(/*modeStartsAtOnce=*/false);
    GetParam().send(*world, true);
    Frame();
    EXPECT_EQ(match().gameState, State::StartUp);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_FALSE(Shown(match().PanelPause));
}

INSTANTIATE_TEST_SUITE_P(
    Match, FocusLoss,
    ::testing::Values(
        FocusCase{"WindowFocus", [](pw::World& w, bool away) { w.DispatchFocusChanged(!away); }},
        FocusCase{"Background", [](pw::World& w, bool away) { w.DispatchPauseChanged(away); }}),
    [](const auto& info) { return std::string(info.param.name); });

// After a level is lost and before its delayed fail, play is off but the
// state is still in play: a focus loss must not turn play back on.
TEST_F(MatchTest, FocusLossBetweenLostLevelAndFailKeepsPlayOff) {
    Start();
    match().isPlaying = false;  // what the Arcade controller does on a lost level
    world->DispatchFocusChanged(false);
    Frame();
    EXPECT_FALSE(match().isPlaying);
    EXPECT_FALSE(Shown(match().PanelPause));
}

TEST_F(MatchTest, HoldingRReloadsTheSceneEveryFrame) {
    Start();
    ASSERT_EQ(sceneBuilds, 1);
    Key(pw::Key::R, true);  // the press frame reloads
    EXPECT_EQ(sceneBuilds, 2);
    Frames(3);
    EXPECT_EQ(sceneBuilds, 5);
    Key(pw::Key::R, false);
    Frames(3);
    EXPECT_EQ(sceneBuilds, 5);
    // The reloaded scene starts over at time scale 1 in first-person view.
    EXPECT_EQ(match().gameState, State::InGame);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

// The real range scene: its camera and slingshot follow the view.
TEST(MatchRange, StartsInFirstPersonAndSwitchesTheSlingshotsCrosshair) {
    ResetGameManager();
    pwtest::LogCapture log;
    {
        pwtest::RangeWorld range(kFrame);
        pw::World& world = range.world;
        GameController& match = *GameController::data;
        Shooter& shooter = *match.shooter;
        EXPECT_EQ(match.gameState, State::InGame);
        EXPECT_FLOAT_EQ(world.timeScale(), 1.0f);
        EXPECT_TRUE(match.fpvMode);
        EXPECT_TRUE(shooter.FPV_CrossHair->activeSelf());

        match.SwitchViewMode();
        world.Frame(kFrame);
        EXPECT_FALSE(match.fpvMode);
        EXPECT_FLOAT_EQ(world.timeScale(), 1.5f);
        EXPECT_FALSE(shooter.FPV_CrossHair->activeSelf());
        EXPECT_TRUE(AdaptiveCamera::instance->thisCamera->orthographic);
    }
    ResetGameManager();
}

}  // namespace
}  // namespace matchtest
