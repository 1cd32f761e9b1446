/*
 * Answers the HTTP requests: Install binds each route to a method of Api, which checks the caller,
 * parses the input, asks a store and replies in JSON, or in plain text for a replay. Session
 * checks only the address's rate; the other handlers start with SignedIn, which checks address,
 * token and token rate in that order. Once a check has failed, the error reply is already set and
 * the handler must just return. The rate limiters and the two caches are shared by all requests.
 * Exceptions from a store or from token making are left to the exception handler, which turns them
 * into a 500.
 */
#include "server/http/api.hpp"

#include <charconv>
#include <iostream>
#include <nlohmann/json.hpp>

#include "server/auth/token.hpp"
#include "server/http/boards.hpp"
#include "server/http/requests.hpp"

namespace pw::server {

namespace {

using Json = nlohmann::json;

constexpr int kDefaultTop = 10;

void Reply(httplib::Response& res, int status, const Json& body) {
    res.status = status;
    // The replace handler swaps invalid UTF-8 for a replacement character. By default dump would
    // throw on it, and these bodies can echo text that a client sent.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json");
}

void Fail(httplib::Response& res, int status, const std::string& message) {
    Reply(res, status, Json{{"error", message}});
}

// The words of an error reply that no handler wrote (httplib's own, such as
// an unknown route or a body over the cap).
std::string StatusWords(int status) {
    switch (status) {
        case 400:
            return "the request is malformed";
        case 404:
            return "no such endpoint";
        case 405:
            return "method not allowed";
        case 413:
            return "the body is too large";
        case 414:
            return "the address is too long";
        default:
            return "the request failed";
    }
}

// The routes capture any text without a slash, so everything else is refused here: "12x", "0",
// "-3" and numbers too large for 64 bits all give nothing.
std::optional<std::int64_t> ParseId(const std::string& text) {
    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (error != std::errc() || end != text.data() + text.size() || id < 1) return std::nullopt;
    return id;
}

Json EntryJson(const BoardEntry& entry) {
    Json json = {{"rank", entry.rank},
                 {"player", entry.player},
                 {"name", entry.name},
                 {"score", entry.score},
                 {"when", entry.when}};
    // Left out altogether, not sent as null, when the entry has no submission.
    if (entry.submission) json["submission"] = *entry.submission;
    return json;
}

}  // namespace

// Both stores are held by reference and must outlive this object. The last two numbers cap the
// caches' entries: 100000 tokens and 10000 top lists. A cache that is full is emptied and fills
// again.
Api::Api(Store& store, Store& reads, ApiLimits limits)
    : store_(store),
      reads_(reads),
      limits_(limits),
      byAddress_(limits.addressRate, limits.addressBurst),
      byToken_(limits.tokenRate, limits.tokenBurst),
      players_(limits.tokenCacheAge, 100000),
      tops_(limits.boardCacheAge, 10000) {}

// The routes keep a pointer to this object, so it must live as long as the server handles
// requests.
void Api::Install(httplib::Server& server) {
    // One cap for every route: the largest replay plus room for the JSON around it. Handlers that
    // expect small bodies check the lower limit themselves.
    server.set_payload_max_length(limits_.maxReplayBytes + kMaxSmallBody);
    const auto route = [this](void (Api::*handler)(const httplib::Request&, httplib::Response&)) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            (this->*handler)(req, res);
        };
    };
    server.Post("/v1/session", route(&Api::Session));
    server.Post("/v1/scores", route(&Api::SubmitScore));
    // The pattern must match the whole path and the group takes no slash, so
    // "/v1/submissions/12/replay" falls to the next route. The group's text reaches the handler as
    // req.matches[1].
    server.Get(R"(/v1/submissions/([^/]+))", route(&Api::GetSubmission));
    server.Get(R"(/v1/submissions/([^/]+)/replay)", route(&Api::GetReplay));
    server.Get(R"(/v1/leaderboards/([^/]+))", route(&Api::GetTop));
    server.Get(R"(/v1/leaderboards/([^/]+)/me)", route(&Api::GetMine));
    server.Post("/v1/achievements", route(&Api::ReportAchievement));
    server.Get("/v1/achievements", route(&Api::GetAchievements));

    server.set_error_handler(
        httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
            // Runs for error replies of the handlers too; a body that is already there carries its
            // own message and must not be overwritten.
            if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            Fail(res, res.status, StatusWords(res.status));
            return httplib::Server::HandlerResponse::Handled;
        }));
    server.set_exception_handler(
        [](const httplib::Request& req, httplib::Response& res, std::exception_ptr error) {
            std::string what = "unknown error";
            // Rethrown only to get at the message, which goes to the log. The client gets a fixed
            // text, so details of the store do not leak into answers.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
            }
            std::cerr << "pellwick-server: " << req.method << " " << req.path << " failed: " << what
                      << "\n";
            Fail(res, 500, "the server could not answer; try again later");
        });
}

bool Api::AddressAllowed(const httplib::Request& req, httplib::Response& res) {
    if (byAddress_.Allow(req.remote_addr, RateLimiter::Clock::now())) return true;
    res.set_header("Retry-After", "1");
    Fail(res, 429, "too many requests from this address; slow down");
    return false;
}

// Returns the player, or nothing once a 401 or 429 is set. The cheap checks come first, so the
// store is asked only for a well-formed token within both rates that the cache does not know.
std::optional<std::int64_t> Api::SignedIn(const httplib::Request& req, httplib::Response& res) {
    if (!AddressAllowed(req, res)) return std::nullopt;
    if (!req.has_header("Authorization")) {
        Fail(res, 401, "sign in first: send \"Authorization: Bearer TOKEN\"");
        return std::nullopt;
    }
    const auto token = BearerToken(req.get_header_value("Authorization"));
    // A wrong scheme and a text that is not 64 hex digits end in the same reply.
    const auto hash = token ? HashToken(*token) : std::nullopt;
    if (!hash) {
        Fail(res, 401, "the token is not valid");
        return std::nullopt;
    }
    // The raw 32 bytes of the hash, built with an explicit length because they may contain zeros.
    // It keys both the token's rate and the player cache, so neither holds the token itself.
    std::string key(reinterpret_cast<const char*>(hash->data()), hash->size());
    // Counted before the lookup, so a token that belongs to nobody uses up its rate as well.
    if (!byToken_.Allow(key, RateLimiter::Clock::now())) {
        res.set_header("Retry-After", "1");
        Fail(res, 429, "too many requests with this token; slow down");
        return std::nullopt;
    }
    // Taken before the store is asked and used again in Keep, so an entry's age counts from before
    // the query and not from its end.
    const auto now = RateLimiter::Clock::now();
    if (const auto known = players_.Find(key, now)) return known;
    const auto player = store_.PlayerForToken(*hash);
    // Only a found player is cached; an unknown token asks the store each time.
    if (!player) {
        Fail(res, 401, "the token is not valid");
        return std::nullopt;
    }
    players_.Keep(key, *player, now);
    return player;
}

// The one handler that needs no token, since it hands them out. The store gets only the hash, so
// this reply is the single chance to send the token's text.
void Api::Session(const httplib::Request& req, httplib::Response& res) {
    if (!AddressAllowed(req, res)) return;
    if (req.body.size() > kMaxSmallBody) return Fail(res, 413, "the body is too large");
    const auto parsed = ParseSessionRequest(req.body);
    if (!parsed.value) return Fail(res, 400, parsed.error);
    const IssuedToken token = NewToken();
    const std::int64_t player = store_.CreatePlayer(parsed.value->name, token.hash);
    Reply(res, 200, Json{{"player", player}, {"name", parsed.value->name}, {"token", token.text}});
}

void Api::SubmitScore(const httplib::Request& req, httplib::Response& res) {
    const auto player = SignedIn(req, res);
    if (!player) return;
    if (req.body.size() > limits_.maxReplayBytes + kMaxSmallBody)
        return Fail(res, 413, "the body is too large");
    const auto parsed = ParseScoreRequest(req.body, limits_.maxReplayBytes);
    if (!parsed.value) {
        // The status hangs on the parser's wording: an error containing "longer than" becomes 413,
        // any other 400. Changing those words in the parser changes the status here.
        const bool tooLong = parsed.error.find("longer than") != std::string::npos;
        return Fail(res, tooLong ? 413 : 400, parsed.error);
    }
    const ScoreRequest& score = *parsed.value;
    switch (KindOfBoard(score.leaderboard)) {
        case BoardKind::Unknown:
            return Fail(res, 400, "unknown leaderboard \"" + score.leaderboard + "\"");
        case BoardKind::Reported: {
            // Stored at once, and a replay sent along is not used. The reply carries the score the
            // store returns, which need not be the one just sent.
            const std::int64_t best = store_.ReportScore(*player, score.leaderboard, score.score);
            return Reply(
                res, 200,
                Json{{"leaderboard", score.leaderboard}, {"state", "accepted"}, {"score", best}});
        }
        case BoardKind::Proven:
            break;
    }
    if (!score.replay)
        return Fail(res, 400,
                    "leaderboard \"" + score.leaderboard + "\" takes a score only with its replay");
    // Only queued here, hence 202 with "pending"; the Location header names the address where the
    // player can ask for the outcome.
    const std::int64_t id =
        store_.QueueSubmission(*player, score.leaderboard, score.score, *score.replay);
    res.set_header("Location", "/v1/submissions/" + std::to_string(id));
    Reply(res, 202, Json{{"submission", id}, {"state", "pending"}});
}

void Api::GetSubmission(const httplib::Request& req, httplib::Response& res) {
    const auto player = SignedIn(req, res);
    if (!player) return;
    const auto id = ParseId(req.matches[1]);
    // Asked of store_ and not reads_, so a player can find a submission right after queuing it,
    // even if the replica lags behind.
    const auto submission = id ? store_.FindSubmission(*id) : std::nullopt;
    // Another player's submission is as unknown as one that does not exist.
    if (!submission || submission->player != *player)
        return Fail(res, 404, "no submission of yours with this id");
    Json body = {{"submission", submission->id},
                 {"leaderboard", submission->leaderboard},
                 {"score", submission->score},
                 {"state", submission->state}};
    if (submission->state == "refused") body["reason"] = submission->reason;
    Reply(res, 200, body);
}

void Api::GetReplay(const httplib::Request& req, httplib::Response& res) {
    // Only the sign-in matters, not whose run it is: any player may fetch an accepted replay.
    if (!SignedIn(req, res)) return;
    const auto id = ParseId(req.matches[1]);
    const auto replay = id ? reads_.AcceptedReplay(*id) : std::nullopt;
    if (!replay) return Fail(res, 404, "no accepted run with this id");
    res.status = 200;
    res.set_content(*replay, "text/plain; charset=utf-8");
}

void Api::GetTop(const httplib::Request& req, httplib::Response& res) {
    if (!SignedIn(req, res)) return;
    const std::string board = req.matches[1];
    // Checked before the cache is touched, so made-up board names never take up entries.
    if (KindOfBoard(board) == BoardKind::Unknown)
        return Fail(res, 404, "unknown leaderboard \"" + board + "\"");
    int top = kDefaultTop;
    if (req.has_param("top")) {
        const std::string text = req.get_param_value("top");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), top);
        // The whole text must be a number in range: with maxTop at 100, "25" passes, while "25x",
        // "0" and "101" get a 400.
        if (error != std::errc() || end != text.data() + text.size() || top < 1 ||
            top > limits_.maxTop)
            return Fail(res, 400,
                        "top must be a number from 1 to " + std::to_string(limits_.maxTop));
    }
    // Each length has its own entry; a list of 10 is not cut from a kept list of 25. A request
    // without "top" shares the entry of "top=10".
    const std::string key = board + "?" + std::to_string(top);
    const auto now = RateLimiter::Clock::now();
    // The kept text is the finished JSON body. It holds nothing about the caller, so one player's
    // answer serves the others.
    if (const auto kept = tops_.Find(key, now)) {
        res.status = 200;
        res.set_content(*kept, "application/json");
        return;
    }
    // Made an array explicitly, so that an empty board answers [] and not null.
    Json entries = Json::array();
    for (const BoardEntry& entry : reads_.Top(board, top))
        entries.push_back(EntryJson(entry));
    Reply(res, 200, Json{{"leaderboard", board}, {"entries", std::move(entries)}});
    // Must follow Reply, which has just put the serialized text into res.body.
    tops_.Keep(key, res.body, now);
}

void Api::GetMine(const httplib::Request& req, httplib::Response& res) {
    const auto player = SignedIn(req, res);
    if (!player) return;
    const std::string board = req.matches[1];
    if (KindOfBoard(board) == BoardKind::Unknown)
        return Fail(res, 404, "unknown leaderboard \"" + board + "\"");
    // Not cached, but read from reads_, so a score stored a moment ago may not show yet if that is
    // a replica.
    const auto rank = reads_.RankOf(*player, board);
    if (!rank) return Fail(res, 404, "you have no score on this leaderboard yet");
    Json body = {{"leaderboard", board}, {"rank", rank->rank}, {"score", rank->score}};
    if (rank->submission) body["submission"] = *rank->submission;
    Reply(res, 200, body);
}

void Api::ReportAchievement(const httplib::Request& req, httplib::Response& res) {
    const auto player = SignedIn(req, res);
    if (!player) return;
    if (req.body.size() > kMaxSmallBody) return Fail(res, 413, "the body is too large");
    const auto parsed = ParseAchievementRequest(req.body);
    if (!parsed.value) return Fail(res, 400, parsed.error);
    // Tested before the store is called, so an unknown name is never stored.
    if (!IsKnownAchievement(parsed.value->achievement))
        return Fail(res, 400, "unknown achievement \"" + parsed.value->achievement + "\"");
    const double stored =
        store_.ReportAchievement(*player, parsed.value->achievement, parsed.value->progress);
    // Sends back the progress the store returned, not the value in the request, so the client
    // learns what now stands.
    Reply(res, 200, Json{{"achievement", parsed.value->achievement}, {"progress", stored}});
}

void Api::GetAchievements(const httplib::Request& req, httplib::Response& res) {
    const auto player = SignedIn(req, res);
    if (!player) return;
    Json list = Json::array();
    // Read from store_, so an achievement the player has just reported is in the list.
    for (const Achievement& a : store_.Achievements(*player))
        list.push_back(Json{{"achievement", a.id}, {"progress", a.progress}, {"when", a.when}});
    Reply(res, 200, Json{{"achievements", std::move(list)}});
}

}  // namespace pw::server
