// A level played with the game's own server as the provider, wired as the
// runner wires a run: the game signs in by itself, the finished match goes
// to the server once with its replay, and the replay the server received
// proves the score when played again. While the server is down the run
// waits in the outbox and reaches the server once it is back.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/run_recorder.hpp"
#include "app/verify/run_check.hpp"
#include "frontend/slingshot_rules.hpp"
#include "game_state/finished_runs.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/run_options.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/scene_list.hpp"
#include "support/fake_services_server.hpp"
#include "support/log_capture.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"

namespace {

// Level 1 won with three side-view throws (28 points) at seed 5 and frames
// of 0.0166 s.
constexpr const char* kWinningReplay =
    "0.30 press StartPlay\n"
    "0.60 press SwitchViewMode\n"
    "1.50 down 0.50 0.50\n1.70 move 0.62 0.45\n2.60 up 0.62 0.45\n"
    "5.50 down 0.50 0.50\n5.70 move 0.62 0.45\n6.60 up 0.62 0.45\n"
    "9.50 down 0.50 0.50\n9.70 move 0.62 0.45\n10.60 up 0.62 0.45\n";
constexpr const char* kLevel1 = "pellwick_arcade_level_1";
constexpr double kFrame = 0.0166;

class OnlineRun : public ::testing::Test {
  protected:
    OnlineRun() { pwtest::ResetGameManager(); }
    ~OnlineRun() override { pwtest::ResetGameManager(); }

    // Plays the winning replay in level 1 on `url` with the runner's
    // recording, then `after` more frames; returns what was recorded.
    std::vector<FinishedRun> Play(const std::string& url, int after = 0) {
        std::vector<FinishedRun> finished;
        pw::Random::Seed(5);
        pw::World world;
        world.SetDataFolder(dir.path().string());
        world.SetPrefs(pw::PreferenceStore::Open(dir.file("preferences.db")));
        world.Service<pw::Screen>() = {1280, 720};
        world.Service<pw::RunOptions>().repeatable = true;
        world.Service<pw::RunOptions>().servicesUrl = url;
        world.prefs().SetString(PrefKeys::PlayerName, "Ann");
        scenes::RegisterScenes(world);
        GameManager::Instance().selected_level = 1;
        if (const auto sling = frontend::RequiredSlingshot(frontend::kModeArcade, 1))
            world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
        pw::ReplayParseResult parsed = pw::ParseReplay(kWinningReplay);
        EXPECT_TRUE(parsed.ok) << parsed.error;
        pw::ScriptedInput script(std::move(parsed.events));
        script.SetPressResolver([&world](std::string_view name, std::string& problem) {
            return pw::WidgetPressPoint(world, name, &problem);
        });
        app::RunRecorder runs(world);
        world.input().SetRecorder([&](const pw::InputEvent& e) { runs.Record(e); });
        world.SetInputFeeder([&](double at, pw::Input& input) {
            runs.BeginFrame();
            script.Feed(at, input);
        });
        world.Service<FinishedRuns>().finished.Subscribe(
            [&](const FinishedRun& run) { finished.push_back(run); });
        EXPECT_TRUE(world.LoadSceneNow("1_Arcade"));
        for (int i = 0; i < 1000 + after; ++i) {
            world.Frame(kFrame);
            runs.EndFrame(kFrame);
        }
        auto* provider =
            dynamic_cast<pw::ServerGameServices*>(world.FindService<pw::GameServices>());
        EXPECT_TRUE(provider) << "the run's provider is the server";
        outboxLeft = provider ? provider->outboxSize() : 0;
        signedIn = provider && provider->IsAuthenticated();
        return finished;
    }

    pwtest::LogCapture log;
    pwtest::TempDir dir;
    pwtest::FakeServicesServer server;
    std::size_t outboxLeft = 0;
    bool signedIn = false;
};

TEST_F(OnlineRun, AWonLevelGoesToTheServerWithAReplayThatProvesIt) {
    ASSERT_TRUE(server.Start());
    const auto finished = Play(server.url());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(server.sessionsMade(), 1);
    EXPECT_EQ(outboxLeft, 0u);
    const auto received = server.submissions();
    ASSERT_EQ(received.size(), 1u) << "one match, one submission";
    EXPECT_EQ(received[0].leaderboard, kLevel1);
    EXPECT_EQ(received[0].score, 28);
    EXPECT_EQ(received[0].replay, finished[0].replay);
    const app::RunCheck check = app::CheckRun(received[0].replay, kLevel1, received[0].score);
    EXPECT_TRUE(check.accepted) << check.reason;
}

TEST_F(OnlineRun, ARunPlayedWhileTheServerIsDownReachesItLater) {
    ASSERT_TRUE(server.Start());
    const int port = server.port();
    server.Stop();
    const auto finished = Play("http://127.0.0.1:" + std::to_string(port));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_FALSE(signedIn);
    EXPECT_EQ(outboxLeft, 1u) << "kept in the preference store";

    // The next start, the server up: the session, then the run.
    ASSERT_TRUE(server.Start(port));
    pwtest::ResetGameManager();
    Play(server.url(), 200);
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(outboxLeft, 0u);
    const auto received = server.submissions();
    ASSERT_EQ(received.size(), 2u) << "the kept run, then this run's";
    EXPECT_EQ(received[0].replay, finished[0].replay);
    EXPECT_TRUE(app::CheckRun(received[0].replay, kLevel1, 28).accepted);
}

// A match played while the game says "watching" (someone else's run) is
// nobody's: it is won as before, but pays no coins, unlocks nothing, keeps
// no best, and is neither recorded as a run nor sent to the server.
TEST_F(OnlineRun, AWatchedWinIsNotThePlayers) {
    ASSERT_TRUE(server.Start());
    GameManager::Instance().watching = true;
    const auto finished = Play(server.url(), 200);
    EXPECT_TRUE(log.contains("watched level 1 complete: score 28")) << "the match is won";
    EXPECT_FALSE(log.contains("coins paid"));
    EXPECT_TRUE(finished.empty()) << "no run recorded";
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(server.submissions().empty());
    const auto prefs = pw::PreferenceStore::Open(dir.file("preferences.db"));
    EXPECT_EQ(prefs->GetInt(PrefKeys::TotalCash), 0);
    EXPECT_EQ(prefs->GetInt(PrefKeys::unlock_level), 0);
    EXPECT_EQ(prefs->GetInt(PrefKeys::bs_arcade), 0);
}

}  // namespace
