// The provider for the game's own server, against a real HTTP server on a
// loopback port: it signs in under the profile's name, keeps what the
// player earned in the preference store until the server takes it, retries
// with a backoff counted in frame time while the server is down, drops what
// the server will never take, and survives answers of any shape.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/fake_services_server.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

using pw::ServerGameServices;
using pwtest::FakeServicesServer;

constexpr double kFrame = 0.02;
constexpr const char* kLevelBoard = "pellwick_arcade_level_1";
constexpr const char* kReplay = "pellwick replay 1\nseed 7\nframe 0.02\npress 1.00 0.5 0.5\n";

FakeServicesServer::Canned On(std::string method, std::string path, int status, std::string body) {
    FakeServicesServer::Canned c;
    c.handles = [method, path](const std::string& m, const std::string& p) {
        return m == method && p == path;
    };
    c.status = status;
    c.body = std::move(body);
    return c;
}

class ServerProvider : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override { StopGame(); }

    // A run of the game on the test's data folder (a second call: the game
    // started again with what the first left on the disk).
    void StartGame(const std::string& name = "Ann", bool waitForAnswers = true,
                   std::uint64_t seed = 7, std::string url = {}) {
        StopGame();
        world = std::make_unique<pw::World>();
        world->SetPrefs(pw::PreferenceStore::Open(dir.file("preferences.db")));
        if (!name.empty()) world->prefs().SetString("PlayerName", name);
        ServerGameServices::Settings settings;
        settings.http.url = *pw::ParseServiceUrl(url.empty() ? server.url() : url);
        settings.http.connectSeconds = 1.0;
        settings.http.readSeconds = 1.0;
        settings.http.maxAnswerBytes = 64 * 1024;
        settings.waitForAnswers = waitForAnswers;
        settings.jitterSeed = seed;
        services = std::make_shared<ServerGameServices>(*world, settings);
        world->SetService<pw::GameServices>(services);
    }
    void StopGame() {
        services.reset();
        world.reset();
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i)
            world->Frame(kFrame);
    }
    // Frames until `done` holds, at most `seconds` of frame time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            if (done()) return true;
            world->Frame(kFrame);
        }
        return done();
    }
    double Now() const { return world->time().unscaledTime; }
    pw::PreferenceStore& prefs() { return world->prefs(); }

    pwtest::LogCapture log;
    pwtest::TempDir dir;
    FakeServicesServer server;
    std::unique_ptr<pw::World> world;
    std::shared_ptr<ServerGameServices> services;
};

TEST_F(ServerProvider, SignsInByItselfUnderTheProfilesNameAndKeepsTheSessionSecret) {
    StartGame("Ann");
    EXPECT_FALSE(services->IsAuthenticated());
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    EXPECT_EQ(server.sessionsMade(), 1);
    EXPECT_EQ(services->UserName(), "Ann");
    const std::string token = prefs().GetString(ServerGameServices::kTokenKey);
    EXPECT_EQ(token.rfind("token-", 0), 0u) << "the server's token is kept";
    for (const auto& line : log.lines())
        EXPECT_EQ(line.text.find("secret"), std::string::npos) << "logged: " << line.text;
    namespace fs = std::filesystem;
    const fs::perms others = fs::perms::group_all | fs::perms::others_all;
    EXPECT_EQ(fs::status(dir.file("preferences.db")).permissions() & others, fs::perms::none)
        << "the file that holds the token is the owner's only";

    // The next run is the same player: no new session.
    StartGame("Ann");
    EXPECT_TRUE(services->IsAuthenticated());
    Run(0.5);
    EXPECT_EQ(server.sessionsMade(), 1);
    EXPECT_EQ(services->player(), "101");

    // A sign-out keeps the session; signing in again answers yes at once.
    services->SignOut();
    EXPECT_FALSE(services->IsAuthenticated());
    std::vector<bool> heard;
    auto target = std::make_shared<int>(0);
    services->Authenticate([&](bool ok) { heard.push_back(ok); }, target);
    Run(0.1);
    EXPECT_EQ(heard, std::vector<bool>{true});
    EXPECT_EQ(server.sessionsMade(), 1);
}

TEST_F(ServerProvider, ATokenOfAnotherServerIsNotSentAndAnUnnamedProfileSignsInAsPlayer) {
    StartGame("");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    EXPECT_EQ(services->UserName(), "Player");
    FakeServicesServer other;
    ASSERT_TRUE(other.Start());
    StartGame("", true, 7, other.url());
    EXPECT_FALSE(services->IsAuthenticated()) << "a token belongs to its server";
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    EXPECT_EQ(other.sessionsMade(), 1);
}

TEST_F(ServerProvider, SubmitsRunsScoresAndProgressAndReadsTheBoardBack) {
    // Answers taken as they come, without waiting in the frame.
    StartGame("Ann", false);
    auto until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) {
            services->http().WaitForAnswer(0.05);
            world->Frame(kFrame);
        }
        return done();
    };
    ASSERT_TRUE(until([&] { return services->IsAuthenticated(); }));
    std::vector<bool> scoreHeard;
    services->SubmitRun({kLevelBoard, 120, kReplay});
    services->ReportScore(750, "pellwick_leaderboard_top_player",
                          [&](bool ok) { scoreHeard.push_back(ok); });
    services->ReportProgress("pellwick_achievement_1st_area", 100.0, nullptr);
    services->SubmitRun({kLevelBoard, 90, kReplay});
    EXPECT_EQ(services->outboxSize(), 4u) << "kept before anything is sent";
    ASSERT_TRUE(until([&] { return services->outboxSize() == 0; }));

    const auto runs = server.submissions();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].leaderboard, kLevelBoard);
    EXPECT_EQ(runs[0].score, 120);
    EXPECT_EQ(runs[0].replay, kReplay);
    EXPECT_EQ(runs[1].leaderboard, "pellwick_leaderboard_top_player");
    EXPECT_EQ(runs[1].score, 750);
    EXPECT_TRUE(runs[1].replay.empty());
    EXPECT_EQ(runs[2].score, 90);
    EXPECT_EQ(server.achievements("101").at("pellwick_achievement_1st_area"), 100.0);
    EXPECT_EQ(scoreHeard, std::vector<bool>{true});
    EXPECT_EQ(services->submissions().size(), 3u);

    std::vector<pw::BoardPage> pages;
    auto target = std::make_shared<int>(0);
    services->ReadBoard(
        kLevelBoard, 10, [&](pw::BoardPage p) { pages.push_back(std::move(p)); }, target);
    ASSERT_TRUE(until([&] { return !pages.empty(); }));
    const pw::BoardPage& page = pages[0];
    EXPECT_TRUE(page.online);
    ASSERT_EQ(page.entries.size(), 1u) << "the player's best only";
    EXPECT_EQ(page.entries[0].name, "Ann");
    EXPECT_EQ(page.entries[0].score, 120);
    EXPECT_EQ(page.entries[0].rank, 1);
    EXPECT_FALSE(page.entries[0].submission.empty());
    ASSERT_TRUE(page.mine);
    EXPECT_EQ(page.mine->rank, 1);
    EXPECT_EQ(page.mine->score, 120);

    // A board read whose listener is gone is dropped.
    int late = 0;
    target.reset();
    services->ReadBoard(
        kLevelBoard, 10, [&](pw::BoardPage) { ++late; }, std::make_shared<int>(0));
    until([&] { return services->http().inFlight() == 0; });
    Run(0.1);
    EXPECT_EQ(late, 0);
}

// The server down: every request stays in the outbox, also across a start
// of the game, and is tried again after 1, 2, 4 ... seconds (less a quarter
// at most) up to a minute; back up, it takes everything in order.
TEST_F(ServerProvider, WhileTheServerIsDownNothingIsLostAndTriesBackOff) {
    StartGame("Ann");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    const int port = server.port();
    server.Stop();
    services->SubmitRun({kLevelBoard, 120, kReplay});
    services->ReportProgress("pellwick_achievement_1st_area", 100.0, nullptr);
    services->SubmitRun({"pellwick_time_attack", 40, kReplay});

    std::vector<double> waits;
    int attempts = 0;
    double failedAt = Now();
    for (int frame = 0; frame < 200000 && waits.size() < 9; ++frame) {
        world->Frame(0.25);
        if (services->attempts() != attempts) {
            attempts = services->attempts();
            waits.push_back(services->nextTryAt() - Now());
            failedAt = Now();
        }
    }
    (void)failedAt;
    ASSERT_EQ(waits.size(), 9u);
    for (std::size_t i = 0; i < waits.size(); ++i) {
        const double full = std::min(60.0, std::pow(2.0, static_cast<double>(i)));
        SCOPED_TRACE("try " + std::to_string(i + 1));
        EXPECT_LE(waits[i], full + 1e-9);
        EXPECT_GE(waits[i], 0.75 * full - 1e-9);
    }
    EXPECT_EQ(services->outboxSize(), 3u);
    EXPECT_TRUE(log.contains("the server did not answer; kept to send later"));

    // The game started again while the server is still down keeps them.
    StartGame("Ann");
    EXPECT_EQ(services->outboxSize(), 3u);
    Run(3.0);
    EXPECT_GE(services->attempts(), 1);

    ASSERT_TRUE(server.Start(port));
    ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }, 10.0));
    const auto runs = server.submissions();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].leaderboard, kLevelBoard);
    EXPECT_EQ(runs[1].leaderboard, "pellwick_time_attack");
    EXPECT_EQ(server.achievements("101").size(), 1u);
    EXPECT_EQ(services->attempts(), 0) << "a success starts the backoff over";
}

// The jitter comes from the provider's own seeded generator: the same seed
// waits the same, another seed waits otherwise.
TEST_F(ServerProvider, TheBackoffOfASeededRunRepeats) {
    const int port = server.port();
    server.Stop();
    auto firstWaits = [&](std::uint64_t seed) {
        StartGame("Ann", true, seed, "http://127.0.0.1:" + std::to_string(port));
        std::vector<double> waits;
        int attempts = 0;
        for (int frame = 0; frame < 2000 && waits.size() < 4; ++frame) {
            world->Frame(0.25);
            if (services->attempts() != attempts) {
                attempts = services->attempts();
                waits.push_back(services->nextTryAt() - Now());
            }
        }
        return waits;
    };
    const auto a = firstWaits(7);
    const auto b = firstWaits(7);
    const auto c = firstWaits(8);
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

struct Refusal {
    int status;
    bool dropped;
};

// What the server answers to a score: a refusal that will never succeed is
// dropped with a warning, one that may pass later is kept and tried again.
TEST_F(ServerProvider, AFinalRefusalIsDroppedAndATemporaryOneKept) {
    const Refusal cases[] = {{400, true},  {403, true},  {404, true},  {413, true},  {422, true},
                             {408, false}, {429, false}, {500, false}, {502, false}, {503, false}};
    StartGame("Ann");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.status);
        server.ClearAnswers();
        server.Answer(On("POST", "/v1/scores", c.status, R"({"error": "no"})"));
        log.clear();
        std::vector<bool> heard;
        services->ReportScore(5, "pellwick_leaderboard_top_player",
                              [&](bool ok) { heard.push_back(ok); });
        ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
        EXPECT_EQ(heard, std::vector<bool>{false});
        EXPECT_EQ(services->outboxSize(), c.dropped ? 0u : 1u);
        EXPECT_EQ(log.contains("refused, dropped: HTTP " + std::to_string(c.status) + " (no)"),
                  c.dropped);
        // Served normally again, what was kept goes through.
        server.ClearAnswers();
        ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }, 5.0));
    }
    EXPECT_EQ(server.submissions().size(), 5u) << "the five kept ones";
}

// The fake refuses a proven board's score without a replay, as the server
// does; the refused one is dropped and what follows still goes.
TEST_F(ServerProvider, ARefusedRunDoesNotHoldUpTheOnesAfterIt) {
    StartGame("Ann");
    services->SubmitRun({kLevelBoard, 120, ""});
    services->SubmitRun({kLevelBoard, 130, kReplay});
    ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }));
    const auto runs = server.submissions();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].score, 130);
    EXPECT_TRUE(log.contains("this board needs the run's replay"));
}

TEST_F(ServerProvider, ASessionTheServerForgotIsMadeAnewAndTheRequestSent) {
    StartGame("Ann");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    server.ForgetSessions();
    services->SubmitRun({kLevelBoard, 120, kReplay});
    ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }));
    EXPECT_EQ(server.sessionsMade(), 2);
    ASSERT_EQ(server.submissions().size(), 1u);
    EXPECT_EQ(server.submissions()[0].player, "102");
}

struct BadAnswer {
    const char* what;
    int status;
    std::string body;
};

// Sign-in answers that cannot be read: no session, no crash, tried again
// later; a server that answers properly again signs the player in.
TEST_F(ServerProvider, AMalformedOrOversizedAnswerIsSurvived) {
    const BadAnswer cases[] = {
        {"not JSON", 200, "<html>oops</html>"},
        {"no token", 200, R"({"player": 5})"},
        {"an empty token", 200, R"({"player": 5, "token": ""})"},
        {"a list", 200, "[1, 2, 3]"},
        {"deep", 200, std::string(60000, '[')},
        {"larger than the cap", 200,
         "{\"player\": 1, \"token\": \"" + std::string(70000, 'x') + "\"}"},
        {"a 500 page", 500, "<h1>Internal</h1>"},
    };
    for (const BadAnswer& c : cases) {
        SCOPED_TRACE(c.what);
        server.ClearAnswers();
        server.Answer(On("POST", "/v1/session", c.status, c.body));
        StartGame("Ann");
        Run(0.2);
        EXPECT_FALSE(services->IsAuthenticated());
        EXPECT_GE(services->attempts(), 1);
        server.ClearAnswers();
        ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }, 5.0));
        prefs().SetString(ServerGameServices::kTokenKey, "");
        prefs().SetString(ServerGameServices::kTokenServerKey, "");
    }

    // A board that cannot be read is shown as not read, not as empty.
    server.Answer(
        On("GET", "/v1/leaderboards/pellwick_distance", 200, R"({"entries": [{"name": 3}]})"));
    std::vector<pw::BoardPage> pages;
    auto target = std::make_shared<int>(0);
    services->ReadBoard(
        "pellwick_distance", 10, [&](pw::BoardPage p) { pages.push_back(p); }, target);
    ASSERT_TRUE(RunUntil([&] { return !pages.empty(); }));
    EXPECT_FALSE(pages[0].online);
    EXPECT_EQ(pages[0].error, "unreadable answer");
}

TEST_F(ServerProvider, ABoardReadWithTheServerDownSaysOffline) {
    StartGame("Ann");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    server.Stop();
    std::vector<pw::BoardPage> pages;
    auto target = std::make_shared<int>(0);
    services->ReadBoard(
        "pellwick_time_attack", 5, [&](pw::BoardPage p) { pages.push_back(p); }, target);
    ASSERT_TRUE(RunUntil([&] { return !pages.empty(); }));
    EXPECT_FALSE(pages[0].online);
    EXPECT_EQ(pages[0].error, "offline");
    EXPECT_TRUE(pages[0].entries.empty());
    EXPECT_FALSE(services->Online());
}

}  // namespace

// After the server takes a run, its verdict is asked for, less and less
// often, until it is in; the verdict is an outcome line.
struct VerdictCase {
    const char* name;
    std::vector<std::string> answers;  // bodies for GET /v1/submissions/1 in turn, not yet in
    std::string verdict;               // the one that is in; empty: the fake's "accepted"
    std::string outcome;
};

void PrintTo(const VerdictCase& c, std::ostream* os) {
    *os << c.name;
}

class RunVerdict : public ServerProvider, public ::testing::WithParamInterface<VerdictCase> {
  protected:
    // An outcome line (what the terminal shows) holding `fragment`.
    bool Outcome(const std::string& fragment) const {
        for (const auto& line : log.lines())
            if (line.level == pw::LogLevel::Outcome &&
                line.text.find(fragment) != std::string::npos)
                return true;
        return false;
    }
};

TEST_P(RunVerdict, IsAskedForWithBackoffUntilItComesAndLogged) {
    const VerdictCase& c = GetParam();
    StartGame("Ann");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    services->SubmitRun({kLevelBoard, 120, kReplay});
    ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }));
    const auto asked = [&] {
        int n = 0;
        for (const std::string& r : server.requests())
            n += r == "GET /v1/submissions/1";
        return n;
    };
    for (const std::string& body : c.answers) {
        server.ClearAnswers();
        server.Answer(On("GET", "/v1/submissions/1", 200, body));
        const int before = asked();
        ASSERT_TRUE(RunUntil([&] { return asked() > before; }, 70.0));
        Run(0.1);
        EXPECT_FALSE(Outcome("run of 120")) << "no verdict before it is in";
    }
    server.ClearAnswers();
    if (!c.verdict.empty()) server.Answer(On("GET", "/v1/submissions/1", 200, c.verdict));
    ASSERT_TRUE(RunUntil([&] { return services->verdictsAwaited() == 0; }, 70.0));
    EXPECT_TRUE(Outcome(c.outcome)) << c.outcome;
    // Nothing more is asked once it is in.
    const int done = asked();
    Run(10.0);
    EXPECT_EQ(asked(), done);
}

INSTANTIATE_TEST_SUITE_P(
    Verdicts, RunVerdict,
    ::testing::Values(
        VerdictCase{
            "Accepted", {}, "", "online services: run of 120 for pellwick_arcade_level_1 accepted"},
        VerdictCase{"PendingTwiceThenAccepted",
                    {R"({"state": "pending"})", R"({"state": "pending"})"},
                    "",
                    "online services: run of 120 for pellwick_arcade_level_1 accepted"},
        VerdictCase{"UnreadableThenAccepted",
                    {"not json"},
                    "",
                    "online services: run of 120 for pellwick_arcade_level_1 accepted"},
        VerdictCase{"Refused",
                    {R"({"state": "pending"})"},
                    R"({"state": "refused", "reason": "the run scores 28, not the claimed 120"})",
                    "online services: run of 120 for pellwick_arcade_level_1 refused: the run "
                    "scores 28, not the claimed 120"}),
    [](const ::testing::TestParamInfo<VerdictCase>& info) { return std::string(info.param.name); });

// The asks wait longer each time while the run is still being proven: in
// 20 s of pending answers, a handful of asks, not one a frame.
TEST_F(ServerProvider, AVerdictStillPendingIsAskedLessAndLessOften) {
    server.Answer(On("GET", "/v1/submissions/1", 200, R"({"state": "pending"})"));
    StartGame("Ann");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    services->SubmitRun({kLevelBoard, 120, kReplay});
    ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }));
    Run(20.0);
    int asks = 0;
    for (const std::string& r : server.requests())
        asks += r == "GET /v1/submissions/1";
    // Waits of 1, 2, 4, 8 s from the take: asks at 1, 3, 7, 15 s.
    EXPECT_EQ(asks, 4);
    EXPECT_EQ(services->verdictsAwaited(), 1u);
}

// A board entry's run is fetched as the server keeps it; an id it does not
// know, or no server at all, is told apart.
TEST_F(ServerProvider, FetchesAnEntrysReplayOrSaysWhyNot) {
    StartGame("Ann");
    ASSERT_TRUE(RunUntil([&] { return services->IsAuthenticated(); }));
    services->SubmitRun({kLevelBoard, 120, kReplay});
    ASSERT_TRUE(RunUntil([&] { return services->outboxSize() == 0; }));
    struct Case {
        const char* submission;
        bool down;
        bool ok, offline;
        std::string text;
    };
    const Case cases[] = {{"1", false, true, false, kReplay},
                          {"99", false, false, false, ""},
                          {"1/../../v1/session", false, false, false, ""},
                          {"1", true, false, true, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.submission) + (c.down ? " down" : ""));
        if (c.down) server.Stop();
        std::vector<pw::ReplayFetch> heard;
        const auto target = std::make_shared<int>(0);
        services->FetchReplay(
            c.submission, [&](pw::ReplayFetch f) { heard.push_back(std::move(f)); }, target);
        ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
        EXPECT_EQ(heard[0].ok, c.ok);
        EXPECT_EQ(heard[0].offline, c.offline);
        EXPECT_EQ(heard[0].text, c.text);
    }
}
