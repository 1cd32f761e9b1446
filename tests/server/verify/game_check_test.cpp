// Runs proven by the game's own code: a recorded win of Arcade level 1
// (tests/server/replays/arcade_level1_won.run, 28 points) sent as a player
// would send it, verified, and on the board; and what no real run proves
// refused. If the game's rules change the run's outcome, record it again:
//   pellwick --headless --scene 1_Arcade --frames 1000 --fixed-dt 0.0166 --seed 5
//     --replay tests/app/replays/arcade_level1_win.replay --record-run FILE
// (with the first slingshot equipped in the data folder).

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/verify/game_version.hpp"
#include "server/http/requests.hpp"
#include "server/support/api_server.hpp"
#include "server/support/test_database.hpp"
#include "server/verify/game_check.hpp"
#include "server/verify/worker.hpp"

namespace {

using Json = nlohmann::json;
using pwtest::Reply;
using pwtest::Send;

// 65536 bytes, given to the server as its limit and used again by the oversized test to build a
// replay just past it.
constexpr std::size_t kReplayCap = 64 * 1024;
const std::string kLevel1 = "pellwick_arcade_level_1";

// The recorded run, as this build of the game would write it.
std::string RecordedWin() {
    // A file that cannot be opened leaves the text empty. It then has no version line and is
    // returned as it is, and SetUp's check for the board line reports it.
    std::ifstream in(PW_TEST_SERVER_DIR "/replays/arcade_level1_won.run");
    std::stringstream text;
    text << in.rdbuf();
    std::string run = text.str();
    const std::string line = "run version ";
    const auto at = run.find(line);
    if (at == std::string::npos) return run;
    // Only the text up to the line break is replaced, so the break and the rest of the recording
    // stay as they were. Without this a new game version would make the recording fail for its
    // version alone.
    const auto end = run.find('\n', at);
    return run.replace(at, end - at, line + app::GameVersion());
}

// The run must hold a version line: without one, replace gets npos as its position and throws
// std::out_of_range.
std::string WithVersion(std::string run, const std::string& version) {
    const std::string line = "run version ";
    const auto at = run.find(line);
    const auto end = run.find('\n', at);
    return run.replace(at, end - at, line + version);
}

// A server over the test's own database with one player signed in. No verifier runs in the
// background: a submission stays queued until the test calls RunOne on a worker, so each test
// decides when the verdict falls.
class GameCheckTest : public pwtest::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function only. Without this
        // check the server would be started on an empty address.
        if (IsSkipped() || HasFatalFailure()) return;
        pw::server::ApiLimits limits;
        // A million for each rate and burst keeps rate limiting out of these tests, which send
        // many requests from one address with one token.
        limits.addressRate = limits.tokenRate = limits.addressBurst = limits.tokenBurst = 1e6;
        limits.maxReplayBytes = kReplayCap;
        // With an age of zero, a board read right after a verdict is not answered from a copy made
        // before it.
        limits.boardCacheAge = std::chrono::milliseconds(0);
        server_ = std::make_unique<pwtest::ApiServer>(address(), limits);
        client_ = server_->Client();
        token_ = pwtest::SignIn(*client_, "Ann");
        ASSERT_FALSE(token_.empty());
        ASSERT_NE(RecordedWin().find("run board " + kLevel1), std::string::npos)
            << "the recorded run is missing";
    }

    // Sends the claim and the replay separately, so a test can claim a board or score that the
    // replay does not make.
    Reply Submit(const std::string& board, std::int64_t score, const std::string& replay) {
        return Send(*client_, "POST", "/v1/scores",
                    Json{{"leaderboard", board}, {"score", score}, {"replay", replay}}.dump(),
                    token_);
    }

    // The client is declared after the server and so destroyed before it. Both outlive TearDown,
    // which drops the database while the server is still up.
    std::unique_ptr<pwtest::ApiServer> server_;
    std::unique_ptr<httplib::Client> client_;
    std::string token_;
    std::ostringstream log_;
};

TEST_F(GameCheckTest, ARecordedWinIsAcceptedAndOnTheBoard) {
    const Reply sent = Submit(kLevel1, 28, RecordedWin());
    // 202 says only that the run was queued; the verdict comes from the RunOne below.
    ASSERT_EQ(sent.status, 202) << sent.text;
    pw::server::Worker worker(server_->store(), pw::server::GameRunCheck(), log_);
    ASSERT_TRUE(worker.RunOne());
    // dump() writes a JSON number as its bare digits, so submission 7 gives /v1/submissions/7.
    const std::string path = "/v1/submissions/" + sent.body["submission"].dump();
    const Reply state = Send(*client_, "GET", path, "", token_);
    EXPECT_EQ(state.body.value("state", ""), "accepted") << state.text << "\n" << log_.str();
    const Reply top = Send(*client_, "GET", "/v1/leaderboards/" + kLevel1, "", token_);
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.text;
    EXPECT_EQ(top.body["entries"][0]["score"], 28);
    EXPECT_EQ(top.body["entries"][0]["name"], "Ann");
    // The replay the board links to plays as the same run.
    EXPECT_EQ(Send(*client_, "GET", path + "/replay", "", token_).text, RecordedWin());
}

// Every case departs from the accepted win in one respect: the claimed score, the claimed board,
// or the replay text. The refusal can then be put down to that one change.
TEST_F(GameCheckTest, WhatTheRunDoesNotProveIsRefused) {
    const std::string win = RecordedWin();
    struct Case {
        const char* label;
        std::string board;
        std::int64_t claimed;
        std::string replay;
    };
    // For the other level and the other mode the replay still names level 1; only the board
    // claimed with it differs.
    const Case cases[] = {
        {"forged score", kLevel1, 29, win},
        {"another level", "pellwick_arcade_level_2", 28, win},
        {"another mode", "pellwick_time_attack", 28, win},
        {"cut short", kLevel1, 28, win.substr(0, win.size() / 2)},
        {"another game version", kLevel1, 28, WithVersion(win, "0.0.1")},
        {"not a replay", kLevel1, 28, "28 points, honestly\n"},
    };
    pw::server::Worker worker(server_->store(), pw::server::GameRunCheck(), log_);
    for (const Case& c : cases) {
        const Reply sent = Submit(c.board, c.claimed, c.replay);
        // Even these runs pass the door with 202, since it is the worker that refuses them. The
        // queue is emptied on each turn, so RunOne takes the job just sent.
        ASSERT_EQ(sent.status, 202) << c.label << ": " << sent.text;
        ASSERT_TRUE(worker.RunOne()) << c.label;
        const Reply state =
            Send(*client_, "GET", "/v1/submissions/" + sent.body["submission"].dump(), "", token_);
        EXPECT_EQ(state.body.value("state", ""), "refused") << c.label << ": " << state.text;
        EXPECT_FALSE(state.body.value("reason", "").empty()) << c.label;
    }
    // A refused run must leave no entry, neither on the board it claimed nor on the one its replay
    // was played on.
    for (const std::string& board :
         {kLevel1, std::string("pellwick_arcade_level_2"), std::string("pellwick_time_attack")})
        EXPECT_EQ(
            Send(*client_, "GET", "/v1/leaderboards/" + board, "", token_).body["entries"].size(),
            0u)
            << board;
}

TEST_F(GameCheckTest, AnOversizedReplayIsRefusedAtTheDoor) {
    std::string padded = RecordedWin();
    // Adds 38 bytes at a time and stops at the first size over the cap, so the replay ends at most
    // 38 bytes too long.
    while (padded.size() <= kReplayCap)
        padded += "# padding to make the replay too long\n";
    const Reply sent = Submit(kLevel1, 28, padded);
    EXPECT_EQ(sent.status, 413) << sent.text;
    pw::server::Worker worker(server_->store(), pw::server::GameRunCheck(), log_);
    EXPECT_FALSE(worker.RunOne());  // nothing was queued
}

}  // namespace
