// Every match that ends in a mode with a proven board goes to the provider
// once, with its board, its final score and the run's replay: an Arcade
// level won or lost, a Time Attack run, a Distance run. A run without a
// replay, or a provider without boards (the local stand-in), sends nothing.

#include <memory>
#include <string>
#include <vector>

#include "match/game_controller.hpp"
#include "modes/distance/controller_distance.hpp"
#include "modes/time_attack/controller_time_attack.hpp"
#include "platform/core/run_replay.hpp"
#include "platform/render/animator.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/sdk/game_services.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

constexpr const char* kReplay = "a replay of this run\n";

// A provider that keeps what it is handed.
class BoardServices : public pw::GameServices {
  public:
    bool HasBoards() const override { return hasBoards; }
    void SubmitRun(pw::FinishedRun run) override { runs.push_back(std::move(run)); }
    bool hasBoards = true;
    std::vector<pw::FinishedRun> runs;
};

class FinishedRuns : public ArcadeTest {
  protected:
    // Installed before the scene, as the splash would.
    LevelOptions With(std::string replay = kReplay) {
        LevelOptions options;
        options.beforeLoad = [this, replay](pw::World& w) {
            w.SetService<pw::GameServices>(services);
            w.SetService(std::make_shared<pw::RunReplay>(pw::RunReplay{[replay] { return replay; }}));
        };
        return options;
    }
    std::shared_ptr<BoardServices> services = std::make_shared<BoardServices>();
};

TEST_F(FinishedRuns, AWonArcadeLevelGoesToItsBoardOnceWithItsReplay) {
    StartLevel(1, With());
    ThrowAtRing(10);
    ThrowAtRing(10);
    ThrowAtRing(9);
    ASSERT_TRUE(RunUntil([&] { return Active(match().Complete_Panel); }));
    Frames(300);
    ASSERT_EQ(services->runs.size(), 1u);
    EXPECT_EQ(services->runs[0].leaderboard, "pellwick_arcade_level_1");
    EXPECT_EQ(services->runs[0].score, 29);
    EXPECT_EQ(services->runs[0].replayText, kReplay);
}

TEST_F(FinishedRuns, ALostArcadeLevelGoesWithTheScoreItReached) {
    StartLevel(1, With());
    ThrowAtRing(4);
    ThrowAtPole();
    ThrowAtPole();
    ASSERT_TRUE(Press("No_Revive_Game"));
    ASSERT_TRUE(RunUntil([&] { return Active(match().Fail_Panel); }, 200));
    ASSERT_EQ(services->runs.size(), 1u);
    EXPECT_EQ(services->runs[0].leaderboard, "pellwick_arcade_level_1");
    EXPECT_EQ(services->runs[0].score, 4);
}

TEST_F(FinishedRuns, ADistanceRunGoesInWholeCentimetres) {
    LevelOptions options = With();
    options.afterLoad = [](pw::World& w) {
        w.Find("Target")->GetComponent<pw::Animator>()->SetEnabled(false);
    };
    StartScene("3_DistanceKing", PrefKeys::DistanceSkipHelp, options, frontend::kModeDistance);
    ThrowAtRing(10);
    ThrowAtRing(9);
    for (int i = 0; i < 7; ++i)
        ThrowAtPole();
    ASSERT_TRUE(RunUntil([&] { return Active(match().PanelComplete); }, 200));
    ASSERT_EQ(services->runs.size(), 1u);
    EXPECT_EQ(services->runs[0].leaderboard, "pellwick_distance");
    // 10 m to start, 0.3 m a ring point: 10 + 3.0 + 2.7 = 15.7 m.
    EXPECT_EQ(services->runs[0].score, 1570);
}

TEST_F(FinishedRuns, ATimeAttackRunGoesWithItsScore) {
    StartScene("2_TimeAttack", PrefKeys::TimeSkipHelp, With(), frontend::kModeTimeAttack);
    ThrowAtRing(10);
    auto& mode = *world->FindComponent<ControllerTimeAttack>();
    // The bar empties within the next flight: that stone is the last.
    mode.timeProgress->fillAmount = 0.01f;
    ThrowAtRing(10);
    ASSERT_TRUE(RunUntil([&] { return Active(match().PanelComplete); }, 200));
    ASSERT_EQ(services->runs.size(), 1u);
    EXPECT_EQ(services->runs[0].leaderboard, "pellwick_time_attack");
    EXPECT_EQ(services->runs[0].score, mode.score);
    EXPECT_GE(services->runs[0].score, 10);
}

TEST_F(FinishedRuns, NoReplayOrNoBoardsSendsNothing) {
    StartLevel(1, With(""));
    for (int i = 0; i < 3; ++i)
        ThrowAtRing(10);
    ASSERT_TRUE(RunUntil([&] { return Active(match().Complete_Panel); }));
    EXPECT_TRUE(services->runs.empty());
    EXPECT_TRUE(log.contains("not submitted: no replay kept"));

    services = std::make_shared<BoardServices>();
    services->hasBoards = false;
    StartLevel(1, With());
    for (int i = 0; i < 3; ++i)
        ThrowAtRing(10);
    ASSERT_TRUE(RunUntil([&] { return Active(match().Complete_Panel); }));
    EXPECT_TRUE(services->runs.empty());
}

}  // namespace
}  // namespace arcadetest
