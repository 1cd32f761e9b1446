/*
 * Serves a small JSON interface over HTTP or TLS from a background thread, so tests can drive a
 * client against it in the same process. Starting builds a server object, registers the handlers,
 * binds the port and then launches the accept loop. A request is logged first, then answered by a
 * matching canned answer or passed on to the routes. Handlers and the test's accessors share one
 * State under one mutex, and that State outlives a stop, so sessions and scores are still there
 * after a restart.
 */
#include "support/fake_services_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

namespace pwtest {

using nlohmann::json;

// The header only forward-declares this type, which keeps httplib out of it. Owning through the
// base class lets one member hold either a plain server or an SSLServer.
class ServerBox {
  public:
    explicit ServerBox(std::unique_ptr<httplib::Server> made)
        : owned(std::move(made)), server(*owned) {}
    std::unique_ptr<httplib::Server> owned;
    // Refers to the object that `owned` holds. It must stay declared after `owned`, because
    // members are initialised in declaration order and this one dereferences it.
    httplib::Server& server;
};

struct FakeServicesServer::State {
    // Guards all the fields below: httplib runs handlers on its own threads while the test thread
    // reads and changes the same data.
    mutable std::mutex mutex;
    std::map<std::string, std::string> tokens;  // token -> player
    std::map<std::string, std::string> names;   // player -> name
    // Only ever appended to. An append may move the elements, so pointers into it hold only while
    // the mutex is held.
    std::vector<Submission> submissions;
    std::map<std::string, std::map<std::string, double>> achievements;
    // Searched in order and the first match wins, so an earlier answer hides a later one for the
    // same request until the answers are cleared.
    std::vector<Canned> canned;
    std::vector<std::string> requests;
    // Not reset when sessions are forgotten, so a later session never gets an old token or player
    // id again.
    int sessions = 0;
    int nextSubmission = 1;
};

namespace {

constexpr std::size_t kMaxBody = 256 * 1024;

void Error(httplib::Response& res, int status, const std::string& why) {
    res.status = status;
    res.set_content(json{{"error", why}}.dump(), "application/json");
}

// Boards that refuse a score without a replay. Searching backwards from position 0 can match only
// at the start, so it works as a prefix test: "pellwick_arcade_level_3" passes.
bool ProvenBoard(const std::string& id) {
    return id.rfind("pellwick_arcade_level_", 0) == 0 || id == "pellwick_time_attack" ||
           id == "pellwick_distance";
}

}  // namespace

FakeServicesServer::FakeServicesServer() : state_(std::make_shared<State>()) {}

// The accept thread must be joined before the members go, since destroying a joinable std::thread
// ends the process.
FakeServicesServer::~FakeServicesServer() {
    Stop();
}

bool FakeServicesServer::running() const {
    return server_ != nullptr;
}

void FakeServicesServer::Answer(Canned canned) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->canned.push_back(std::move(canned));
}

void FakeServicesServer::ClearAnswers() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->canned.clear();
}

// Old tokens get a 401 from now on, but names, scores and achievements stay, so boards still show
// the earlier players.
void FakeServicesServer::ForgetSessions() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->tokens.clear();
}

std::vector<FakeServicesServer::Submission> FakeServicesServer::submissions() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->submissions;
}

// Looks the player up with find rather than operator[], so asking about an unknown player adds no
// entry.
std::map<std::string, double> FakeServicesServer::achievements(const std::string& player) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto it = state_->achievements.find(player);
    return it == state_->achievements.end() ? std::map<std::string, double>{} : it->second;
}

int FakeServicesServer::sessionsMade() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->sessions;
}

std::vector<std::string> FakeServicesServer::requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->requests;
}

// The order matters: stopping makes the accept loop return, joining waits for that, and only then
// may the server be freed, because the thread uses it through a raw pointer. The port number is
// kept, so a test can pass it to the next start.
void FakeServicesServer::Stop() {
    if (!server_) return;
    server_->server.stop();
    if (thread_.joinable()) thread_.join();
    server_.reset();
}

bool FakeServicesServer::Start(int port) {
    Stop();
    tls_ = false;
    server_ = std::make_unique<ServerBox>(std::make_unique<httplib::Server>());
    return Listen(port);
}

bool FakeServicesServer::StartTls(const std::string& certFile, const std::string& keyFile,
                                  int port) {
    Stop();
    tls_ = true;
    auto made = std::make_unique<httplib::SSLServer>(certFile.c_str(), keyFile.c_str());
    // Refuses a certificate or key that could not be loaded. Since server_ is not set yet,
    // running() stays false.
    if (!made->is_valid()) return false;
    server_ = std::make_unique<ServerBox>(std::move(made));
    return Listen(port);
}

bool FakeServicesServer::Listen(int port) {
    httplib::Server& server = server_->server;
    // Handlers capture this shared pointer by value and not `this`, so they share ownership of the
    // data they use.
    const std::shared_ptr<State> state = state_;

    // Canned answers first, then the interface.
    server.set_pre_routing_handler([state](const httplib::Request& req, httplib::Response& res) {
        // The matching answer is copied out so that the delay below runs without the mutex; a slow
        // answer then holds up neither other requests nor the test's own calls.
        Canned canned;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            // Recorded before anything is decided, so requests that get a canned answer or an
            // error are listed too.
            state->requests.push_back(req.method + " " + req.path);
            for (const Canned& c : state->canned) {
                // An empty `handles` would throw when called, so such an answer is skipped. The
                // predicate runs with the mutex held and must not call this server's locking
                // methods.
                if (c.handles && c.handles(req.method, req.path)) {
                    canned = c;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            if (req.body.size() > kMaxBody) {
                Error(res, 413, "the body is too large");
                return httplib::Server::HandlerResponse::Handled;
            }
            // Lets httplib go on to the routes registered below.
            return httplib::Server::HandlerResponse::Unhandled;
        }
        if (canned.delaySeconds > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(canned.delaySeconds));
        res.status = canned.status;
        res.set_content(canned.body, canned.contentType.c_str());
        return httplib::Server::HandlerResponse::Handled;
    });

    // The player behind the request's token; empty (and a 401 set) if none.
    auto player = [state](const httplib::Request& req, httplib::Response& res) -> std::string {
        // A missing header reads as an empty string and ends in the 401. "Bearer token-1-secret"
        // looks up "token-1-secret". This takes the mutex itself, and std::mutex is not recursive,
        // so handlers must call it before they lock.
        const std::string header = req.get_header_value("Authorization");
        const std::string prefix = "Bearer ";
        std::lock_guard<std::mutex> lock(state->mutex);
        if (header.rfind(prefix, 0) == 0) {
            auto it = state->tokens.find(header.substr(prefix.size()));
            if (it != state->tokens.end()) return it->second;
        }
        Error(res, 401, "no valid token");
        return {};
    };
    auto body = [](const httplib::Request& req, httplib::Response& res) -> std::optional<json> {
        // With exceptions turned off, malformed text gives a discarded value instead of a throw.
        // Arrays and bare values are refused as well, so callers can look up keys directly.
        json value = json::parse(req.body, nullptr, false);
        if (value.is_discarded() || !value.is_object()) {
            Error(res, 400, "the body is not a JSON object");
            return std::nullopt;
        }
        return value;
    };

    server.Post("/v1/session", [state, body](const httplib::Request& req, httplib::Response& res) {
        auto value = body(req, res);
        if (!value) return;
        if (!value->contains("name") || !(*value)["name"].is_string() ||
            (*value)["name"].get<std::string>().empty()) {
            Error(res, 400, "a name is needed");
            return;
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        // The first session gets player 101 and "token-1-secret". Posting the same name again
        // makes another player, as names are not compared.
        const int n = ++state->sessions;
        const std::string id = std::to_string(100 + n);
        const std::string token = "token-" + std::to_string(n) + "-secret";
        state->tokens[token] = id;
        state->names[id] = (*value)["name"].get<std::string>();
        res.set_content(json{{"player", 100 + n}, {"token", token}}.dump(), "application/json");
    });

    server.Post("/v1/scores", [state, player, body](const httplib::Request& req,
                                                    httplib::Response& res) {
        const std::string who = player(req, res);
        // The error response is already set, so the handler only has to return. The token is
        // checked before the body: a bad request without a valid token gets 401, not 400.
        if (who.empty()) return;
        auto value = body(req, res);
        if (!value) return;
        const json& v = *value;
        // Each type test comes before the read that relies on it. A score of 0 is accepted; 12.5
        // or "12" is not.
        if (!v.contains("leaderboard") || !v["leaderboard"].is_string() || !v.contains("score") ||
            !v["score"].is_number_integer() || v["score"].get<std::int64_t>() < 0) {
            Error(res, 400, "a leaderboard and a score are needed");
            return;
        }
        Submission s;
        s.player = who;
        s.leaderboard = v["leaderboard"].get<std::string>();
        s.score = v["score"].get<std::int64_t>();
        // A replay that is not a string counts as absent, which on a proven board leads to the 400
        // below.
        if (v.contains("replay") && v["replay"].is_string()) s.replay = v["replay"];
        if (ProvenBoard(s.leaderboard) && s.replay.empty()) {
            Error(res, 400, "this board needs the run's replay");
            return;
        }
        std::lock_guard<std::mutex> lock(state->mutex);
        // Numbered only after every check has passed, so refused submissions use up no id.
        s.id = std::to_string(state->nextSubmission++);
        state->submissions.push_back(s);
        res.status = 202;
        res.set_content(json{{"submission", std::stoll(s.id)}}.dump(), "application/json");
    });

    // The second group is empty unless the path ends in "/replay": "/v1/submissions/3/replay"
    // gives "3" and "/replay". Ids are compared as text, so "03" does not find "3". No token is
    // needed here.
    server.Get(R"(/v1/submissions/(\d+)(/replay)?)",
               [state](const httplib::Request& req, httplib::Response& res) {
                   std::lock_guard<std::mutex> lock(state->mutex);
                   for (const Submission& s : state->submissions) {
                       if (s.id != req.matches[1].str()) continue;
                       if (req.matches[2].length() > 0) {
                           res.set_content(s.replay, "text/plain");
                       } else {
                           res.set_content(json{{"state", "accepted"}}.dump(), "application/json");
                       }
                       return;
                   }
                   Error(res, 404, "no such submission");
               });

    // The best score of each player, best first.
    auto board = [state](const std::string& id) {
        // The caller must hold the mutex and keep it while using the rows, which point into the
        // submissions.
        std::map<std::string, const Submission*> best;
        for (const Submission& s : state->submissions) {
            if (s.leaderboard != id) continue;
            // A player's first score finds a null pointer here. The strict comparison keeps the
            // earlier of two equal scores: 5, 9, 9 leaves the first 9.
            auto& b = best[s.player];
            if (!b || b->score < s.score) b = &s;
        }
        std::vector<const Submission*> rows;
        for (auto& [who, s] : best)
            rows.push_back(s);
        // The rows start in order of player id, and the stable sort keeps that order for ties, so
        // 101 comes before 102 on equal scores.
        std::stable_sort(rows.begin(), rows.end(), [](const Submission* a, const Submission* b) {
            return a->score > b->score;
        });
        return rows;
    };
    server.Get(R"(/v1/leaderboards/([A-Za-z0-9_]+))",
               [state, board](const httplib::Request& req, httplib::Response& res) {
                   // Without the parameter ten rows are given. Text that is not a number reads as
                   // 0 and becomes 1, and 500 becomes 100.
                   int top = 10;
                   if (req.has_param("top"))
                       top = std::clamp(std::atoi(req.get_param_value("top").c_str()), 1, 100);
                   std::lock_guard<std::mutex> lock(state->mutex);
                   json entries = json::array();
                   int rank = 0;
                   for (const Submission* s : board(req.matches[1].str())) {
                       // `rank` is also the number of rows written so far. Equal scores get
                       // successive ranks, not a shared one.
                       if (rank == top) break;
                       entries.push_back({{"rank", ++rank},
                                          {"name", state->names[s->player]},
                                          {"score", s->score},
                                          {"when", "2027-01-02T12:00:00Z"},
                                          {"submission", std::stoll(s->id)}});
                   }
                   res.set_content(json{{"entries", entries}}.dump(), "application/json");
               });
    server.Get(R"(/v1/leaderboards/([A-Za-z0-9_]+)/me)", [state, player, board](
                                                             const httplib::Request& req,
                                                             httplib::Response& res) {
        const std::string who = player(req, res);
        if (who.empty()) return;
        std::lock_guard<std::mutex> lock(state->mutex);
        // Counts through the whole board, so a player below the rows a listing would show still
        // learns their rank.
        int rank = 0;
        for (const Submission* s : board(req.matches[1].str())) {
            ++rank;
            if (s->player != who) continue;
            res.set_content(json{{"rank", rank}, {"score", s->score}}.dump(), "application/json");
            return;
        }
        // A player with no score on this board gets a normal answer with nulls, not a 404.
        res.set_content(json{{"rank", nullptr}, {"score", nullptr}}.dump(), "application/json");
    });

    server.Post("/v1/achievements",
                [state, player, body](const httplib::Request& req, httplib::Response& res) {
                    const std::string who = player(req, res);
                    if (who.empty()) return;
                    auto value = body(req, res);
                    if (!value) return;
                    const json& v = *value;
                    if (!v.contains("achievement") || !v["achievement"].is_string() ||
                        !v.contains("progress") || !v["progress"].is_number()) {
                        Error(res, 400, "an achievement and its progress are needed");
                        return;
                    }
                    std::lock_guard<std::mutex> lock(state->mutex);
                    // A new entry starts at 0, and the larger value is kept, so progress never
                    // falls: 0.7 followed by 0.4 stays 0.7.
                    double& kept = state->achievements[who][v["achievement"].get<std::string>()];
                    kept = std::max(kept, v["progress"].get<double>());
                    res.set_content("{}", "application/json");
                });
    server.Get("/v1/achievements",
               [state, player](const httplib::Request& req, httplib::Response& res) {
                   const std::string who = player(req, res);
                   if (who.empty()) return;
                   std::lock_guard<std::mutex> lock(state->mutex);
                   json list = json::array();
                   for (auto& [id, progress] : state->achievements[who])
                       list.push_back({{"achievement", id}, {"progress", progress}});
                   res.set_content(json{{"achievements", list}}.dump(), "application/json");
               });

    // From here `port` holds the result: the port actually bound, or a negative value on failure.
    if (port == 0) {
        port = server.bind_to_any_port("127.0.0.1");
    } else if (!server.bind_to_port("127.0.0.1", port)) {
        port = -1;
    }
    if (port <= 0) {
        // Dropping the server makes running() false after a failed bind. No thread has been
        // started yet, so there is nothing to join.
        server_.reset();
        return false;
    }
    port_ = port;
    // The thread gets the server's address, which stays valid because Stop joins the thread before
    // freeing the server.
    thread_ = std::thread([raw = &server_->server] { raw->listen_after_bind(); });
    // A stop before the accept loop runs would be missed: wait (bounded)
    // until it runs.
    for (int i = 0; i < 2000 && !server_->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server_->server.is_running();
}

}  // namespace pwtest
