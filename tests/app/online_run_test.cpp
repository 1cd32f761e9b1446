// A level played with the game's own server as the provider, wired as the
// runner wires a run: the game signs in by itself, the finished match goes
// to the server once with its replay, and the replay the server received
// proves the score when played again. While the server is down the run
// waits in the outbox and reaches the server once it is back.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/verify/run_check.hpp"
#include "game_state/finished_runs.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/run_options.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/fake_services_server.hpp"
#include "support/log_capture.hpp"
#include "support/recorded_run.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"

namespace {

using pwtest::kLevel1;
using pwtest::kWinningReplay;
constexpr double kFrame = 0.0166;

class OnlineRun : public ::testing::Test {
  protected:
    OnlineRun() { pwtest::ResetGameManager(); }
    ~OnlineRun() override { pwtest::ResetGameManager(); }

    // Plays the winning replay in level 1 on `url` with the runner's
    // recording, then `after` more frames; returns what was recorded.
    std::vector<FinishedRun> Play(const std::string& url, int after = 0) {
        pw::Random::Seed(5);
        pw::World world;
        world.SetDataFolder(dir.path().string());
        world.SetPrefs(pw::PreferenceStore::Open(dir.file("preferences.db")));
        world.Service<pw::Screen>() = {1280, 720};
        world.Service<pw::RunOptions>().repeatable = true;
        world.Service<pw::RunOptions>().servicesUrl = url;
        world.prefs().SetString(PrefKeys::PlayerName, "Ann");
        const auto finished = pwtest::PlayLevel1(
            world, kWinningReplay, [](int) { return kFrame; }, 1000 + after);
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
