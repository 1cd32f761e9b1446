#pragma once
// The server's HTTP interface (JSON bodies, "Authorization: Bearer TOKEN"):
//   POST /v1/session                  {"name"} -> {"player", "name", "token"}
//   POST /v1/scores                   {"leaderboard", "score", "replay"?}
//        -> 202 {"submission", "state": "pending"} on a proven board,
//           200 {"state": "accepted", "score": best} on a reported one
//   GET  /v1/submissions/ID           the caller's own: {"state", "reason"?, ...}
//   GET  /v1/submissions/ID/replay    an accepted run's replay, as text
//   GET  /v1/leaderboards/ID?top=N    {"entries": [{"rank", "player", "name", "score",
//                                      "when", "submission"?}]}
//   GET  /v1/leaderboards/ID/me       {"rank", "score", "submission"?}
//   POST /v1/achievements             {"achievement", "progress"} -> the stored progress
//   GET  /v1/achievements             {"achievements": [{"achievement", "progress", "when"}]}
// Every error is {"error": "what was wrong"} with a 4xx status (5xx only for
// the server's own failures, whose detail goes to its log).

#include <httplib.h>
#include <chrono>
#include <cstddef>

#include "server/http/answer_cache.hpp"
#include "server/http/rate_limiter.hpp"
#include "server/store/store.hpp"

namespace pw::server {

struct ApiLimits {
    // Requests a second, and how many may come at once, for one address
    // and for one token.
    double addressRate = 50;
    double addressBurst = 100;
    double tokenRate = 50;
    double tokenBurst = 100;
    std::size_t maxReplayBytes = 1 << 20;
    int maxTop = 100;
    // How long a server may answer from memory: a board's top list, and
    // which player a token is (tokens are never revoked).
    std::chrono::milliseconds boardCacheAge{500};
    std::chrono::milliseconds tokenCacheAge{60000};
};

class Api {
  public:
    Api(Store& store, ApiLimits limits) : Api(store, store, limits) {}
    // Board reads (top lists, ranks, accepted replays) from `reads`, a read
    // replica of `store`; everything else from `store`, so that a player's
    // own writes are there when they next ask.
    Api(Store& store, Store& reads, ApiLimits limits);

    // Sets the routes, the body cap and the error replies on `server`.
    void Install(httplib::Server& server);

  private:
    // Null after an error reply has been set on `res`.
    std::optional<std::int64_t> SignedIn(const httplib::Request& req, httplib::Response& res);
    bool AddressAllowed(const httplib::Request& req, httplib::Response& res);

    void Session(const httplib::Request& req, httplib::Response& res);
    void SubmitScore(const httplib::Request& req, httplib::Response& res);
    void GetSubmission(const httplib::Request& req, httplib::Response& res);
    void GetReplay(const httplib::Request& req, httplib::Response& res);
    void GetTop(const httplib::Request& req, httplib::Response& res);
    void GetMine(const httplib::Request& req, httplib::Response& res);
    void ReportAchievement(const httplib::Request& req, httplib::Response& res);
    void GetAchievements(const httplib::Request& req, httplib::Response& res);

    Store& store_;
    Store& reads_;
    ApiLimits limits_;
    RateLimiter byAddress_;
    RateLimiter byToken_;
    AnswerCache<std::int64_t> players_;
    AnswerCache<std::string> tops_;
};

}  // namespace pw::server
