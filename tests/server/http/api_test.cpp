// The HTTP interface against a real database: each endpoint's main path
// and its errors, the rate limits, and a run from submission to the board.

#include <gtest/gtest.h>

#include <sstream>

#include "server/auth/token.hpp"
#include "server/http/listen.hpp"
#include "server/http/requests.hpp"
#include "server/support/api_server.hpp"
#include "server/support/fake_check.hpp"
#include "server/support/test_database.hpp"
#include "server/verify/worker.hpp"

namespace {

using pwtest::Reply;
using pwtest::Send;
using Json = nlohmann::json;

// Sends requests to a running HTTP server and checks status codes, JSON replies and later reads of
// what was stored. ApiTest starts a server per test with limits too high to matter and no board
// caching; its submissions stay pending until the test runs a Worker on the same store by hand, so
// the states before and after a check can both be seen. ServerLimitsTest leaves the server to each
// test, which builds one around the limit, cache age or pair of databases in question. Clients
// sign in first and pass the returned token with the requests that need a player.
constexpr std::size_t kReplayCap = 2000;

// Starting point for the limits: a test changes just the fields it is about, so no other limit can
// refuse a request first.
pw::server::ApiLimits Generous() {
    pw::server::ApiLimits limits;
    // A test sends at most a few dozen requests, far under a burst of a million, so a 429 means
    // the test lowered a limit itself.
    limits.addressRate = limits.tokenRate = 1e6;
    limits.addressBurst = limits.tokenBurst = 1e6;
    // A small cap keeps the oversized cases short. A replay of 2001 characters is refused for its
    // own length, while the whole body is refused once it passes 2000 plus kMaxSmallBody.
    limits.maxReplayBytes = kReplayCap;
    // Each read sees the writes before it.
    limits.boardCacheAge = std::chrono::milliseconds(0);
    return limits;
}

// Gives each test a server and a client on the prepared database. When SetUp skips or fails, both
// pointers stay null and gtest does not run the test body, so the tests can use client_ without a
// check.
class ApiTest : public pwtest::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip or failed assertion in the base SetUp returns from that function alone. Without
        // this check a server would be started on a database that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        server_ = std::make_unique<pwtest::ApiServer>(address(), Generous());
        client_ = server_->Client();
    }
    // gtest runs this even after SetUp returned early; reset() on a null pointer does nothing.
    void TearDown() override {
        // The order matters: the client goes before the server it talks to, and the server, with
        // its store, before the base finishes with the database.
        client_.reset();
        server_.reset();
        DatabaseTest::TearDown();
    }

    // Declared before client_, so plain member destruction, which runs in reverse, also drops the
    // client first.
    std::unique_ptr<pwtest::ApiServer> server_;
    std::unique_ptr<httplib::Client> client_;
};

// An error reply says what was wrong in words, and nothing of the inside.
void ExpectPlainError(const Reply& reply, const std::string& words, const std::string& label) {
    // A failed ASSERT leaves this helper alone, so the caller's loop goes on with its next case.
    // These two guards also keep the lookup below away from a missing key, which a const Json does
    // not tolerate.
    ASSERT_TRUE(reply.body.is_object()) << label << ": " << reply.text;
    ASSERT_TRUE(reply.body.contains("error")) << label << ": " << reply.text;
    const std::string error = reply.body["error"].get<std::string>();
    // A substring is enough, so the rest of the sentence may be reworded without touching the
    // tests.
    EXPECT_NE(error.find(words), std::string::npos) << label << ": " << error;
    // Marks of the layers below: the database library, its error prefix, and the JSON library's
    // exception names.
    for (const char* inside : {"pqxx", "SQL", "ERROR:", "json.exception", "what()"})
        EXPECT_EQ(error.find(inside), std::string::npos) << label << ": " << error;
}

// Each row is one request with the status and words it must get. The rows share a database and run
// in order, so a new row must not upset a later one: "my rank, none yet" holds because the run on
// pellwick_distance is still pending and the other rows posting to that board are refused.
TEST_F(ApiTest, EndpointsAnswerAndRefuse) {
    const std::string token = pwtest::SignIn(*client_, "Ann");
    ASSERT_FALSE(token.empty());
    const std::string stranger(64, 'a');  // well formed, never issued
    // The id is dumped back to text so it can be joined into a path. If the reply has no such
    // field the id becomes 0, and the submission rows below fail with their labels.
    const std::string pending =
        Send(*client_, "POST", "/v1/scores",
             Json{{"leaderboard", "pellwick_distance"}, {"score", 12}, {"replay", "r"}}.dump(),
             token)
            .body.value("submission", Json(0))
            .dump();

    // The player's token is known only at run time, so a row names a role and the loop turns it
    // into the text to send.
    enum Who { Nobody, Player, Stranger, Garbled };
    struct Case {
        const char* label;
        const char* method;
        // An owned string, as some rows join the pending id into the path.
        std::string path;
        std::string body;
        Who who;
        // Also decides how words is read: from 400 up it must occur in the error text, below that
        // it must be a top-level key of the reply.
        int status;
        const char* words;  // in the error, or a field of a success
    };
    // Eight characters over the limit of 32 that the refusal names.
    const std::string bigName(40, 'n');
    // A reported board answers 200 at once, while a proven one answers 202 with a submission id,
    // since its score still has to be checked. The same kind of mistake can differ by place: an
    // unknown board is 400 in a posted body but 404 in a path. The body made of spaces is not JSON
    // either, so its 413 shows that the size is judged before the text is parsed.
    const Case cases[] = {
        // Sign in.
        {"session", "POST", "/v1/session", R"({"name": "Bea"})", Nobody, 200, "token"},
        {"session, bad JSON", "POST", "/v1/session", R"({"name": )", Nobody, 400, "not JSON"},
        {"session, not an object", "POST", "/v1/session", R"(["Bea"])", Nobody, 400, "object"},
        {"session, no name", "POST", "/v1/session", R"({"nom": "Bea"})", Nobody, 400,
         "missing field \"name\""},
        {"session, empty name", "POST", "/v1/session", R"({"name": "  "})", Nobody, 400, "empty"},
        {"session, long name", "POST", "/v1/session", Json{{"name", bigName}}.dump(), Nobody, 400,
         "longer than 32"},
        {"session, oversized", "POST", "/v1/session",
         Json{{"name", "B"}, {"pad", std::string(5000, 'x')}}.dump(), Nobody, 413, "too large"},
        // Scores.
        {"reported score", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_leaderboard_top_player", "score": 750})", Player, 200,
         "score"},
        {"proven score", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_arcade_level_3", "score": 90, "replay": "r"})", Player, 202,
         "submission"},
        {"score, no token", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_leaderboard_top_player", "score": 1})", Nobody, 401,
         "sign in"},
        {"score, unknown token", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_leaderboard_top_player", "score": 1})", Stranger, 401,
         "token"},
        {"score, garbled token", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_leaderboard_top_player", "score": 1})", Garbled, 401,
         "token"},
        {"score, unknown board", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_arcade_level_21", "score": 1, "replay": "r"})", Player, 400,
         "unknown leaderboard"},
        {"score, missing score", "POST", "/v1/scores", R"({"leaderboard": "pellwick_distance"})",
         Player, 400, "missing field \"score\""},
        {"score, fractional", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_distance", "score": 1.5, "replay": "r"})", Player, 400,
         "integer"},
        {"score, negative", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_leaderboard_top_player", "score": -5})", Player, 400,
         "negative"},
        {"proven score without replay", "POST", "/v1/scores",
         R"({"leaderboard": "pellwick_time_attack", "score": 10})", Player, 400, "replay"},
        {"score, replay over the cap", "POST", "/v1/scores",
         Json{{"leaderboard", "pellwick_time_attack"},
              {"score", 10},
              {"replay", std::string(kReplayCap + 1, 'r')}}
             .dump(),
         Player, 413, "longer than"},
        {"score, body over the cap", "POST", "/v1/scores",
         std::string(kReplayCap + pw::server::kMaxSmallBody + 1, ' '), Player, 413, "too large"},
        // Submissions.
        {"submission", "GET", "/v1/submissions/" + pending, "", Player, 200, "state"},
        {"submission, not found", "GET", "/v1/submissions/999999", "", Player, 404,
         "no submission"},
        {"submission, not a number", "GET", "/v1/submissions/abc", "", Player, 404,
         "no submission"},
        {"replay of a pending run", "GET", "/v1/submissions/" + pending + "/replay", "", Player,
         404, "no accepted run"},
        // Boards.
        {"board", "GET", "/v1/leaderboards/pellwick_leaderboard_top_player?top=5", "", Player, 200,
         "entries"},
        {"board, unknown", "GET", "/v1/leaderboards/pellwick_nothing", "", Player, 404,
         "unknown leaderboard"},
        {"board, top 0", "GET", "/v1/leaderboards/pellwick_distance?top=0", "", Player, 400, "top"},
        {"board, top 101", "GET", "/v1/leaderboards/pellwick_distance?top=101", "", Player, 400,
         "top"},
        {"board, top words", "GET", "/v1/leaderboards/pellwick_distance?top=ten", "", Player, 400,
         "top"},
        {"board, no token", "GET", "/v1/leaderboards/pellwick_distance", "", Nobody, 401,
         "sign in"},
        {"my rank, none yet", "GET", "/v1/leaderboards/pellwick_distance/me", "", Player, 404,
         "no score"},
        // Achievements.
        {"achievement", "POST", "/v1/achievements",
         R"({"achievement": "pellwick_achievement_arcade_mode", "progress": 100.0})", Player, 200,
         "progress"},
        {"achievement, unknown", "POST", "/v1/achievements",
         R"({"achievement": "pellwick_achievement_moon", "progress": 100.0})", Player, 400,
         "unknown achievement"},
        {"achievement, progress over 100", "POST", "/v1/achievements",
         R"({"achievement": "pellwick_achievement_arcade_mode", "progress": 101})", Player, 400,
         "0 to 100"},
        {"achievement, bad JSON", "POST", "/v1/achievements", "progress=100", Player, 400,
         "not JSON"},
        {"achievements", "GET", "/v1/achievements", "", Player, 200, "achievements"},
        {"achievements, unknown token", "GET", "/v1/achievements", "", Stranger, 401, "token"},
        // No such route.
        {"unknown route", "GET", "/v1/nothing", "", Player, 404, "no such endpoint"},
        {"wrong method", "GET", "/v1/scores", "", Player, 404, "no such endpoint"},
    };
    for (const Case& c : cases) {
        // Nobody falls through to the empty string, which stands for sending no token. Stranger
        // and Garbled both expect 401, one for a token that has the right form and one for a token
        // that has not.
        const std::string who = c.who == Player     ? token
                                : c.who == Stranger ? stranger
                                : c.who == Garbled  ? std::string("not-a-token")
                                                    : std::string();
        const Reply reply = Send(*client_, c.method, c.path, c.body, who);
        // EXPECT rather than ASSERT, so one wrong row does not hide the results of those after it.
        EXPECT_EQ(reply.status, c.status) << c.label << ": " << reply.text;
        if (c.status >= 400)
            ExpectPlainError(reply, c.words, c.label);
        else
            EXPECT_TRUE(reply.body.contains(c.words)) << c.label << ": " << reply.text;
    }
}

// Follows two runs from submission through the worker to the board, the player's own rank and the
// stored replay.
TEST_F(ApiTest, AVerifiedRunIsOnTheBoardAndItsReplayCanBeWatched) {
    const std::string ann = pwtest::SignIn(*client_, "Ann");
    const std::string bea = pwtest::SignIn(*client_, "Bea");
    const std::string board = "pellwick_arcade_level_1";
    // Builds the replay for the same board and score as the claim, so the check has nothing to
    // refuse. Returns the submission id, or 0 if the reply has none; the 0LL also makes value()
    // read the id as a long long and not as an int.
    const auto submit = [&](const std::string& token, long long score) {
        const Reply reply = Send(*client_, "POST", "/v1/scores",
                                 Json{{"leaderboard", board},
                                      {"score", score},
                                      {"replay", pwtest::FakeReplay(board, score)}}
                                     .dump(),
                                 token);
        EXPECT_EQ(reply.status, 202) << reply.text;
        return reply.body.value("submission", 0LL);
    };
    // Ann submits first with the lower score, so a board listed in order of arrival would fail the
    // checks on its first entry below.
    const long long annRun = submit(ann, 120);
    const long long beaRun = submit(bea, 150);
    const std::string annPath = "/v1/submissions/" + std::to_string(annRun);
    EXPECT_EQ(Send(*client_, "GET", annPath, "", ann).body.value("state", ""), "pending");
    // Not on the board before it is verified.
    EXPECT_EQ(Send(*client_, "GET", "/v1/leaderboards/" + board, "", ann).body["entries"].size(),
              0u);
    // Another player does not see Ann's submission.
    EXPECT_EQ(Send(*client_, "GET", annPath, "", bea).status, 404);

    std::ostringstream log;
    // Works on the server's own store, so its verdicts show in the next HTTP read. The log is
    // declared first because the worker writes to it and must not outlive it.
    pw::server::Worker worker(server_->store(), pwtest::FakeCheck, log);
    // Two runs are waiting, so two calls find work and the third finds none. That also shows a
    // finished run is not taken up again.
    EXPECT_TRUE(worker.RunOne());
    EXPECT_TRUE(worker.RunOne());
    EXPECT_FALSE(worker.RunOne());

    EXPECT_EQ(Send(*client_, "GET", annPath, "", ann).body.value("state", ""), "accepted");
    const Reply top = Send(*client_, "GET", "/v1/leaderboards/" + board + "?top=10", "", ann);
    ASSERT_EQ(top.status, 200);
    // Stops the test on a wrong size, as the lines below index both entries.
    ASSERT_EQ(top.body["entries"].size(), 2u) << top.text;
    const Json& first = top.body["entries"][0];
    EXPECT_EQ(first["name"], "Bea");
    EXPECT_EQ(first["score"], 150);
    EXPECT_EQ(first["rank"], 1);
    // The entry carries the id of the run behind it, which is what a client needs to ask for the
    // replay.
    EXPECT_EQ(first["submission"], beaRun);
    // The time differs on each run, so just its length is compared: 10 for the date, 1 for the T,
    // 8 for the time and 1 for the Z, 20 in all.
    EXPECT_EQ(first["when"].get<std::string>().size(), std::string("2027-01-02T17:49:27Z").size());
    EXPECT_EQ(top.body["entries"][1]["name"], "Ann");
    EXPECT_EQ(top.body["entries"][1]["rank"], 2);

    // Bea's 150 is the one score above Ann's 120, so Ann's rank is 1 + 1 = 2, in agreement with
    // the list.
    const Reply mine = Send(*client_, "GET", "/v1/leaderboards/" + board + "/me", "", ann);
    EXPECT_EQ(mine.status, 200);
    EXPECT_EQ(mine.body.value("rank", 0), 2);
    EXPECT_EQ(mine.body.value("score", 0), 120);
    EXPECT_EQ(mine.body.value("submission", 0LL), annRun);

    // Anyone signed in may watch an accepted run: its replay, unchanged.
    const Reply replay = Send(*client_, "GET", annPath + "/replay", "", bea);
    EXPECT_EQ(replay.status, 200);
    // Compares the raw text, since this endpoint returns the replay itself and not a JSON object
    // around it. FakeReplay has to give the same text for the same arguments.
    EXPECT_EQ(replay.text, pwtest::FakeReplay(board, 120));
}

// The API takes each of these runs with 202, because the replay is not judged at submission. The
// refusal comes from the worker and is read back through the submission's state and reason.
TEST_F(ApiTest, RunsThatDoNotProveTheirScoreAreRefusedAndLogged) {
    const std::string token = pwtest::SignIn(*client_, "Cal");
    const std::string board = "pellwick_arcade_level_1";
    struct Case {
        const char* label;
        std::int64_t claimed;
        std::string replay;
        // A part of the reason shown to the player, not the whole sentence.
        const char* reason;
    };
    // Each replay departs from a good run in one way. The first makes 120 while 500 is claimed;
    // the others claim the 120 that their replay was built with, so the refusal must come from the
    // level, the early end or the version.
    const Case cases[] = {
        {"forged score", 500, pwtest::FakeReplay(board, 120), "makes 120, not the 500 claimed"},
        {"another level", 120, pwtest::FakeReplay("pellwick_arcade_level_2", 120),
         "run of pellwick_arcade_level_2"},
        {"cut short", 120, pwtest::FakeReplay(board, 120, "test-1", false), "ends early"},
        {"another version", 120, pwtest::FakeReplay(board, 120, "test-0"), "game version"},
    };
    std::ostringstream log;
    // One worker serves all the rows. Each run is handled before the next is sent, so a RunOne()
    // call can only meet the run of its own row.
    pw::server::Worker worker(server_->store(), pwtest::FakeCheck, log);
    for (const Case& c : cases) {
        const Reply sent = Send(
            *client_, "POST", "/v1/scores",
            Json{{"leaderboard", board}, {"score", c.claimed}, {"replay", c.replay}}.dump(), token);
        // ASSERT, because the path below needs the submission id from this reply.
        ASSERT_EQ(sent.status, 202) << c.label << ": " << sent.text;
        const std::string path = "/v1/submissions/" + sent.body["submission"].dump();
        ASSERT_TRUE(worker.RunOne()) << c.label;
        const Reply state = Send(*client_, "GET", path, "", token);
        EXPECT_EQ(state.body.value("state", ""), "refused") << c.label;
        EXPECT_NE(state.body.value("reason", "").find(c.reason), std::string::npos)
            << c.label << ": " << state.text;
        // The log grows from row to row, so the search is for this run's id and not just for some
        // output.
        EXPECT_NE(log.str().find("submission " + sent.body["submission"].dump()), std::string::npos)
            << c.label;
        // Even the player who sent the run cannot fetch its replay once it is refused.
        EXPECT_EQ(Send(*client_, "GET", path + "/replay", "", token).status, 404) << c.label;
    }
    // Checked after the loop: none of the four claims may have reached the board.
    EXPECT_EQ(Send(*client_, "GET", "/v1/leaderboards/" + board, "", token).body["entries"].size(),
              0u);
}

// The best value is neither first nor last in either sequence, so a store that kept the first
// report or the latest one would fail.
TEST_F(ApiTest, BoardsAndAchievementsKeepTheBest) {
    const std::string token = pwtest::SignIn(*client_, "Dee");
    const std::string coins = "pellwick_leaderboard_top_player";
    for (const int score : {750, 300, 900, 10}) {
        const Reply reply = Send(*client_, "POST", "/v1/scores",
                                 Json{{"leaderboard", coins}, {"score", score}}.dump(), token);
        EXPECT_EQ(reply.status, 200) << reply.text;
    }
    EXPECT_EQ(Send(*client_, "GET", "/v1/leaderboards/" + coins + "/me", "", token)
                  .body.value("score", 0),
              900);
    const std::string id = "pellwick_achievement_2nd_area";
    // Replies are not checked here; the list read below shows what the three reports came to.
    for (const double progress : {40.0, 100.0, 20.0})
        Send(*client_, "POST", "/v1/achievements",
             Json{{"achievement", id}, {"progress", progress}}.dump(), token);
    const Reply list = Send(*client_, "GET", "/v1/achievements", "", token);
    // Three reports of one achievement must leave a single entry, not one for each report.
    ASSERT_EQ(list.body["achievements"].size(), 1u) << list.text;
    EXPECT_EQ(list.body["achievements"][0]["achievement"], id);
    EXPECT_DOUBLE_EQ(list.body["achievements"][0]["progress"].get<double>(), 100.0);
}

// Tied players get the same rank and the next one is counted past them: 80 is rank 1, both 50s are
// rank 2, and 10 has three scores above it, so it is rank 4, not 3.
TEST_F(ApiTest, EqualScoresShareARank) {
    const std::string board = "pellwick_leaderboard_top_player";
    std::vector<std::string> tokens;
    for (const auto& [name, score] :
         std::vector<std::pair<std::string, int>>{{"A", 50}, {"B", 80}, {"C", 50}, {"D", 10}}) {
        // Kept in the order of the names, so tokens[2] below is C.
        tokens.push_back(pwtest::SignIn(*client_, name));
        Send(*client_, "POST", "/v1/scores", Json{{"leaderboard", board}, {"score", score}}.dump(),
             tokens.back());
    }
    const Reply top = Send(*client_, "GET", "/v1/leaderboards/" + board, "", tokens[0]);
    std::vector<int> ranks;
    for (const Json& entry : top.body["entries"])
        ranks.push_back(entry["rank"].get<int>());
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 2, 4}));
    // C must get the shared rank here as well, whichever of the two tied players the list puts
    // first.
    EXPECT_EQ(Send(*client_, "GET", "/v1/leaderboards/" + board + "/me", "", tokens[2])
                  .body.value("rank", 0),
              2);
}

// Prepares a database but no server, so each test can choose its own limits and stores.
class ServerLimitsTest : public pwtest::DatabaseTest {};

TEST_F(ServerLimitsTest, ABoardsTopListMayBeAsOldAsItsCacheAge) {
    if (IsSkipped()) return;
    auto limits = Generous();
    // Much longer than the test takes, so the list cannot expire between the two reads.
    limits.boardCacheAge = std::chrono::hours(1);
    pwtest::ApiServer server(address(), limits);
    auto client = server.Client();
    const std::string token = pwtest::SignIn(*client, "H");
    const std::string board = "pellwick_leaderboard_top_player";
    const std::string path = "/v1/leaderboards/" + board;
    // Has to come before the write: this read is what puts the empty list in memory.
    EXPECT_EQ(Send(*client, "GET", path, "", token).body["entries"].size(), 0u);
    Send(*client, "POST", "/v1/scores", Json{{"leaderboard", board}, {"score", 5}}.dump(), token);
    // The same list from memory; another length, and the player's own
    // rank, from the database.
    EXPECT_EQ(Send(*client, "GET", path, "", token).body["entries"].size(), 0u);
    // Finding one entry here proves the score was stored, so the empty list just above was an old
    // copy and not a lost write.
    EXPECT_EQ(Send(*client, "GET", path + "?top=5", "", token).body["entries"].size(), 1u);
    EXPECT_EQ(Send(*client, "GET", path + "/me", "", token).body.value("score", 0), 5);
}

// The two databases are made to disagree, 7 in the primary and 4242 in the replica, so the score
// in the reply tells which one was read.
TEST_F(ServerLimitsTest, BoardReadsGoToTheReadDatabase) {
    if (IsSkipped()) return;
    // A stand-in for a replica: another database, whose board says what
    // the primary's does not.
    pw::server::Store replica(AnotherDatabase(), 2);
    replica.Migrate();
    // The player must exist in this database too, as nothing is copied between the two. Nobody
    // signs in with this token, so only its hash is used.
    const auto seen = replica.CreatePlayer("Replica", pw::server::NewToken().hash);
    const std::string board = "pellwick_leaderboard_top_player";
    replica.ReportScore(seen, board, 4242);

    pw::server::Store primary(address(), 2);
    primary.Migrate();
    pw::server::Api api(primary, replica, Generous());
    // Declared after the stores and the Api behind its handlers, so it is destroyed before them.
    httplib::Server http;
    api.Install(http);
    // Port 0 lets the system pick a free one. Binding before the thread starts means the number is
    // known when the client is made.
    const int port = pw::server::BindServer(http, "127.0.0.1", 0);
    std::thread serving([&] { http.listen_after_bind(); });
    // listen_after_bind() blocks its thread until stop(), so this waits for the flag that says the
    // loop is running; the requests and the later stop() then meet a live server.
    while (!http.is_running())
        std::this_thread::yield();
    httplib::Client client("127.0.0.1", port);
    // Signing in and writing go to the primary, and are there at once.
    const std::string token = pwtest::SignIn(client, "I");
    EXPECT_EQ(
        Send(client, "POST", "/v1/scores", Json{{"leaderboard", board}, {"score", 7}}.dump(), token)
            .status,
        200);
    // Asks the store directly, without the API, to show that the write landed in the primary.
    EXPECT_EQ(primary.Top(board, 10).size(), 1u);
    const Reply top = Send(client, "GET", "/v1/leaderboards/" + board, "", token);
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.text;
    EXPECT_EQ(top.body["entries"][0]["score"], 4242);
    // stop() makes listen_after_bind() return, which lets join() finish. A std::thread destroyed
    // while still joinable would end the whole program.
    http.stop();
    serving.join();
}

TEST_F(ServerLimitsTest, ADatabaseThatIsGoneIsAPlainServerError) {
    if (IsSkipped()) return;
    // A second database, because this test drops it and the fixture still needs its own.
    const std::string elsewhere = AnotherDatabase();
    pw::server::Store store(elsewhere, 2);
    store.Migrate();
    pw::server::Api api(store, Generous());
    httplib::Server http;
    api.Install(http);
    const int port = pw::server::BindServer(http, "127.0.0.1", 0);
    std::thread serving([&] { http.listen_after_bind(); });
    while (!http.is_running())
        std::this_thread::yield();
    httplib::Client client("127.0.0.1", port);
    // Signs in while the database still exists, so the token sent below is a real one.
    const std::string token = pwtest::SignIn(client, "J");
    ASSERT_FALSE(token.empty());
    // The database goes away under the server (its connections are cut).
    const std::string name = elsewhere.substr(elsewhere.rfind('=') + 1);
    // PostgreSQL refuses to drop a database that has open sessions, and the store holds some;
    // FORCE ends them first.
    Execute("DROP DATABASE " + name + " WITH (FORCE)");
    // One request reads for a signed-in player and the other creates a player. The body is meant
    // for the sign-in.
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"GET", "/v1/achievements"}, {"POST", "/v1/session"}}) {
        const Reply reply = Send(client, method, path, R"({"name": "K"})", token);
        EXPECT_EQ(reply.status, 500) << path << ": " << reply.text;
        ExpectPlainError(reply, "could not answer", path);
        // ExpectPlainError looks for a fixed list of words, so the name of the database is
        // searched for separately, in the whole reply.
        EXPECT_EQ(reply.text.find(name), std::string::npos) << reply.text;
    }
    http.stop();
    serving.join();
}

// Each block starts a server of its own, so its buckets begin full and just one of the two limits
// is low.
TEST_F(ServerLimitsTest, RateLimitedPerAddressAndPerToken) {
    if (IsSkipped()) return;
    {
        auto limits = Generous();
        // At 0.001 a second one request takes 1000 seconds to refill, so in practice the burst
        // alone decides how many pass.
        limits.addressRate = 0.001;
        limits.addressBurst = 3;
        pwtest::ApiServer server(address(), limits);
        auto client = server.Client();
        // Three sign-ins use up the burst of 3, so the next request from this address must be
        // refused.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(pwtest::SignIn(*client, "E").empty()) << i;
        const Reply limited = Send(*client, "POST", "/v1/session", R"({"name": "E"})");
        EXPECT_EQ(limited.status, 429);
        ExpectPlainError(limited, "too many requests", "address");
    }
    {
        auto limits = Generous();
        limits.tokenRate = 0.001;
        limits.tokenBurst = 2;
        pwtest::ApiServer server(address(), limits);
        auto client = server.Client();
        // Both sign in from one address, whose limit stays generous here. Signing in takes nothing
        // from a token's bucket, so each token still has its full 2 requests.
        const std::string first = pwtest::SignIn(*client, "F");
        const std::string second = pwtest::SignIn(*client, "G");
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(Send(*client, "GET", "/v1/achievements", "", first).status, 200) << i;
        const Reply limited = Send(*client, "GET", "/v1/achievements", "", first);
        EXPECT_EQ(limited.status, 429);
        ExpectPlainError(limited, "too many requests", "token");
        // The same address with another token is still served.
        EXPECT_EQ(Send(*client, "GET", "/v1/achievements", "", second).status, 200);
    }
}

}  // namespace
