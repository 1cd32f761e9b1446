/*
 * Runs the online game services over HTTP, driven by a pump at the start of each frame. Scores,
 * progress and finished runs go into an outbox kept in the preference store, which is sent in
 * order, one request at a time, once a session token exists. Each request is noted in pending_
 * under its id; Pump polls the answers and Handle routes each by its purpose. Sign-in and outbox
 * share one retry clock (attempts_, nextTry_), while verdicts keep their own. Results reach
 * callers through the world's callback queue, never from inside the call that asked.
 */
#include "platform/sdk/server_game_services.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/sdk_callbacks.hpp"
#include "platform/sdk/server_answers.hpp"
#include "platform/storage/preference_store.hpp"

namespace pw {
namespace {

using nlohmann::json;

// The SplitMix64 step: it advances `state` in place, so each call gives a new value and the same
// seed repeats the same series of waits.
std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool Success(int status) {
    return status >= 200 && status < 300;
}

// A refusal that the same request will meet again: dropped, not retried.
// 401 (the token) is handled apart; 408 and 429 pass with time.
bool Final(int status) {
    // So 400 and 404 are final, while 408, 429, 503 and 0 (no HTTP answer) are not. OutboxAnswer
    // has to test 401 before calling this; for a sign-in, 401 counts as final.
    return status >= 400 && status < 500 && status != 408 && status != 429;
}

// What a failed answer says, for the log: the server's "error", else the
// status, else the client's reason.
std::string Why(const HttpAnswer& answer) {
    if (answer.status == 0) return answer.error;
    std::string error = ReadErrorAnswer(answer.body);
    std::string why = "HTTP " + std::to_string(answer.status);
    // The server's text is cut to 120 bytes so that a long one cannot swamp the log.
    if (!error.empty()) why += " (" + error.substr(0, 120) + ")";
    return why;
}

// The store holds a secret now: only its owner may read the file.
void KeepPrivate(const std::string& path) {
    if (path.empty()) return;
    std::error_code ec;
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
        std::filesystem::perm_options::replace, ec);
    if (ec)
        Log::Warning("online services: cannot make the preference file private: " + ec.message());
}

std::string Body(const json& value) {
    // Compact output. With the replace handler, invalid UTF-8 in a name or replay becomes a
    // replacement character; the default handler would throw.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace

ServerGameServices::ServerGameServices(World& world, Settings settings)
    : world_(world),
      callbacks_(world.Service<SdkCallbacks>()),
      settings_(std::move(settings)),
      origin_(settings_.http.url.Origin()),
      jitter_(settings_.jitterSeed ^ 0x5EB1CEull) {
    http_ = std::make_unique<HttpClient>(settings_.http);
    PreferenceStore& prefs = world_.prefs();
    // A token belongs to the server that gave it.
    if (prefs.GetString(kTokenServerKey) == origin_) {
        // Reached only when the stored origin matches; after a change of server both stay empty
        // and Pump signs in afresh.
        token_ = prefs.GetString(kTokenKey);
        player_ = prefs.GetString(kPlayerKey);
    }
    if (!token_.empty()) KeepPrivate(prefs.FilePath());
    const std::string stored = prefs.GetString(settings_.nameKey);
    name_ = stored.empty() ? settings_.unnamedPlayer : stored;
    Log::Info("online services: server " + origin_ + ", " + std::to_string(outboxSize()) +
              " request(s) waiting" + (token_.empty() ? ", no session yet" : ""));
    // The pump stays registered with the world, so it holds only a weak handle to alive_ and does
    // nothing once this object is gone.
    world_.AddFrameStartPump([this, alive = std::weak_ptr<int>(alive_)] {
        if (!alive.expired()) Pump();
    });
}

ServerGameServices::~ServerGameServices() = default;

void ServerGameServices::Configure(bool debugLog) {
    Log::Info(std::string("online services: configured, debug log ") + (debugLog ? "on" : "off"));
}

void ServerGameServices::Activate() {
    Log::Info("online services: activated");
}

double ServerGameServices::Now() const {
    return world_.time().unscaledTime;
}

// `read` is the key of the board read, replay fetch or verdict the answer belongs to; sign-in and
// outbox requests do not use it.
std::uint64_t ServerGameServices::Send(Purpose purpose, HttpRequest request, std::uint64_t read) {
    const std::uint64_t id = http_->Send(std::move(request));
    // Noting the id after sending is early enough, because answers are taken up only by Poll in
    // Pump.
    pending_[id] = Pending{purpose, read};
    return id;
}

// Results known at once take this road too, so a caller's handler runs at the next drain and not
// in the middle of the caller's own code.
void ServerGameServices::Answer(std::function<void()> answer, std::weak_ptr<const void> target) {
    callbacks_.Post(std::move(target), std::move(answer));
}

// ---- Sign-in -----------------------------------------------------------------

void ServerGameServices::Authenticate(std::function<void(bool)> done,
                                      std::weak_ptr<const void> target) {
    Log::Info("online services: sign-in requested");
    // A kept token is enough: no request is made, and clearing signedOut_ lets Pump send the
    // outbox again.
    if (!token_.empty()) {
        signedOut_ = false;
        Answer(
            [done = std::move(done)] {
                if (done) done(true);
            },
            std::move(target));
        return;
    }
    // Callers gather here while a sign-in is on its way; its one answer settles them all.
    signInWaiters_.emplace_back(std::move(done), std::move(target));
    // The player asked: try now rather than at the end of a backoff.
    nextTry_ = std::min(nextTry_, Now());
    if (!signingIn_) StartSignIn();
}

void ServerGameServices::StartSignIn() {
    // Until SignInAnswer clears this, Pump starts neither another sign-in nor an outbox request.
    signingIn_ = true;
    HttpRequest request;
    request.method = "POST";
    request.path = "/v1/session";
    request.body = Body(json{{"name", name_}});
    Send(Purpose::SignIn, std::move(request));
}

void ServerGameServices::SignInAnswer(const HttpAnswer& answer) {
    // Cleared whatever the answer was; otherwise Pump would hold back each later sign-in and
    // outbox request.
    signingIn_ = false;
    if (Success(answer.status)) {
        if (auto session = ReadSessionAnswer(answer.body)) {
            token_ = session->token;
            player_ = session->player;
            signedOut_ = false;
            PreferenceStore& prefs = world_.prefs();
            // Token, player and origin go in one group, so the store never pairs a token with the
            // origin of another server.
            prefs.Apply(PreferenceStore::Group()
                            .SetString(kTokenKey, token_)
                            .SetString(kPlayerKey, player_)
                            .SetString(kTokenServerKey, origin_));
            KeepPrivate(prefs.FilePath());
            attempts_ = 0;
            // Pump goes on after handling answers, so a waiting outbox entry can leave in this
            // same pass.
            nextTry_ = Now();
            Log::Outcome("online services: signed in as player " + player_);
            FinishSignIn(true);
            return;
        }
        Log::Warning("online services: the sign-in answer could not be read");
        // A success status with an unreadable body gives no token, so it is retried like a failed
        // request.
        Backoff("an unreadable sign-in answer");
    } else if (Final(answer.status)) {
        // The name itself is refused: trying again later changes nothing
        // until the profile does, so the next try waits the longest.
        Log::Warning("online services: sign-in refused: " + Why(answer));
        attempts_ = 0;
        nextTry_ = Now() + kMaxBackoffSeconds;
    } else {
        Backoff("sign-in: " + Why(answer));
    }
    // The waiters hear false now, though Pump keeps trying by itself; a later success is not
    // reported to them.
    FinishSignIn(false);
}

void ServerGameServices::FinishSignIn(bool ok) {
    // The list is taken out whole before anything is posted. A moved-from container has
    // unspecified content, hence the explicit clear.
    auto waiters = std::move(signInWaiters_);
    signInWaiters_.clear();
    for (auto& [done, target] : waiters) {
        Answer(
            [done = std::move(done), ok] {
                if (done) done(ok);
            },
            target);
    }
}

void ServerGameServices::SignOut() {
    // The session stays kept: signing in again is the same player.
    Log::Info("online services: signed out");
    // This flag only holds back the outbox in Pump. token_ is untouched, which is why Authenticate
    // can then answer true without asking the server.
    signedOut_ = true;
}

// ---- Outbox ------------------------------------------------------------------

std::size_t ServerGameServices::outboxSize() const {
    const PreferenceStore& prefs = world_.prefs();
    const int head = prefs.GetInt(kOutboxHeadKey);
    const int tail = prefs.GetInt(kOutboxTailKey);
    // Head is the index of the oldest entry and tail is one past the newest: head 4 and tail 7
    // mean three entries, 4, 5 and 6. A tail at or below head counts as empty.
    return tail > head ? static_cast<std::size_t>(tail - head) : 0;
}

// Only stores the request; Pump sends it when its turn comes. The token is not part of the entry
// but is added on sending, so an entry may outlive the session it was queued under.
void ServerGameServices::Enqueue(const std::string& what, const std::string& path,
                                 const std::string& body, std::function<void(bool)> done) {
    PreferenceStore& prefs = world_.prefs();
    // The larger of the two keeps a new entry from landing behind head. With head 5 and a stored
    // tail of 3, it goes to 5 and tail becomes 6.
    const int tail = std::max(prefs.GetInt(kOutboxTailKey), prefs.GetInt(kOutboxHeadKey));
    const json entry{{"what", what}, {"path", path}, {"body", body}};
    // The entry and the new end reach the file together.
    prefs.Apply(PreferenceStore::Group()
                    .SetString(kOutboxEntryKey + std::to_string(tail), Body(entry))
                    .SetInt(kOutboxTailKey, tail + 1));
    // Listeners live in memory only, under the entry's index. Entries left from an earlier run are
    // sent with nobody listening.
    if (done) listeners_[tail] = std::move(done);
    Log::Info("online services: queued " + what);
}

void ServerGameServices::PopHead() {
    PreferenceStore& prefs = world_.prefs();
    const int head = prefs.GetInt(kOutboxHeadKey);
    // Blanking the entry and moving head are one group, so head never points at an entry already
    // blanked.
    prefs.Apply(PreferenceStore::Group()
                    .SetString(kOutboxEntryKey + std::to_string(head), "")
                    .SetInt(kOutboxHeadKey, head + 1));
    listeners_.erase(head);
}

void ServerGameServices::SendNext() {
    PreferenceStore& prefs = world_.prefs();
    // Loops only to pass over unreadable entries; the first readable one is sent and ends the
    // loop. Each pass removes one entry, so it terminates.
    while (outboxSize() > 0) {
        const int head = prefs.GetInt(kOutboxHeadKey);
        const std::string text = prefs.GetString(kOutboxEntryKey + std::to_string(head));
        json entry = json::parse(text, nullptr, false);
        if (entry.is_discarded() || !entry.is_object() || !entry.contains("path") ||
            !entry["path"].is_string() || !entry.contains("body") || !entry["body"].is_string()) {
            Log::Warning("online services: an unreadable queued request was dropped");
            PopHead();
            continue;
        }
        HttpRequest request;
        request.method = "POST";
        request.path = entry["path"].get<std::string>();
        request.body = entry["body"].get<std::string>();
        request.token = token_;
        // The entry stays in the store until an answer settles it. If the game ends first, the
        // same request is sent again in the next run.
        outboxSending_ = true;
        Send(Purpose::Outbox, std::move(request));
        return;
    }
}

void ServerGameServices::OutboxAnswer(const HttpAnswer& answer) {
    outboxSending_ = false;
    PreferenceStore& prefs = world_.prefs();
    // Head still names the request being answered: no other is sent while outboxSending_ is set,
    // and Enqueue only moves the tail.
    const int head = prefs.GetInt(kOutboxHeadKey);
    std::string what = "a request";
    {
        json entry =
            json::parse(prefs.GetString(kOutboxEntryKey + std::to_string(head)), nullptr, false);
        if (entry.is_object() && entry.contains("what") && entry["what"].is_string())
            what = entry["what"].get<std::string>();
    }
    auto listener = listeners_.find(head);
    std::function<void(bool)> done;
    if (listener != listeners_.end()) done = std::move(listener->second);
    auto tell = [&](bool ok) {
        // Tied to alive_, so the listener is not called once this service has been destroyed.
        if (done) Answer([done, ok] { done(ok); }, alive_);
    };
    if (Success(answer.status)) {
        // The submission id is optional; a success without one still counts as taken and leaves
        // the outbox.
        if (auto submission = ReadSubmissionAnswer(answer.body)) {
            submissions_.push_back(*submission);
            Log::Info("online services: " + what + " taken, submission " + *submission);
            // A run is proven later: its verdict is asked for until it comes.
            if (what.rfind("run of ", 0) == 0)
                verdicts_[nextVerdict_++] = Verdict{*submission, what, 0, Now() + 1.0, false};
        } else {
            Log::Info("online services: " + what + " taken");
        }
        PopHead();
        attempts_ = 0;
        nextTry_ = Now();
        tell(true);
        return;
    }
    if (answer.status == 401) {
        // The server no longer knows the session: a new one, then this again.
        Log::Warning("online services: the session was refused; signing in anew");
        // An empty token_ with nextTry_ at now makes Pump start a sign-in in this same pass. The
        // stored copy is cleared too, so a restart does not pick up the refused token. The entry
        // stays at the head.
        token_.clear();
        prefs.SetString(kTokenKey, "");
        nextTry_ = Now();
        return;
    }
    if (Final(answer.status)) {
        Log::Warning("online services: " + what + " refused, dropped: " + Why(answer));
        // A dropped entry must leave the queue, since everything behind it waits for the head to
        // go.
        PopHead();
        attempts_ = 0;
        nextTry_ = Now();
        tell(false);
        return;
    }
    Backoff(what + ": " + Why(answer));
    // Heard once: the request stays queued, the listener learns it is not
    // taken yet.
    if (listener != listeners_.end()) listeners_.erase(listener);
    tell(false);
}

// Sets the next try for sign-in and outbox alike. The wait doubles with each failure up to
// kMaxBackoffSeconds: the third failure in a row gives four times kFirstBackoffSeconds. The
// exponent stops at 30, which keeps the power small however long the server is away.
void ServerGameServices::Backoff(const std::string& why) {
    ++attempts_;
    const double full = std::min(kMaxBackoffSeconds,
                                 kFirstBackoffSeconds * std::pow(2.0, std::min(attempts_ - 1, 30)));
    // The top 53 bits scaled by 2^-53 give an even spread from 0 up to, but not including, 1.
    const double u = static_cast<double>(SplitMix(jitter_) >> 11) * 0x1.0p-53;
    // Jitter only shortens the wait. With full at 8 s, a share of 0.25 and u at 0.5, the wait is 8
    // * (1 - 0.125) = 7 s.
    const double wait = full * (1.0 - kJitterShare * u);
    nextTry_ = Now() + wait;
    online_ = false;
    Log::Info("online services: " + why + "; try " + std::to_string(attempts_) +
              " failed, next in " + std::to_string(wait) + " s");
    // Warned once per streak of failures; attempts_ returns to 0 when the server takes or finally
    // refuses something.
    if (attempts_ == 1)
        Log::Warning("online services: the server did not answer; kept to send later");
}

void ServerGameServices::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                     std::function<void(bool)> done) {
    Enqueue("score " + std::to_string(score) + " for " + leaderboardId, "/v1/scores",
            Body(json{{"leaderboard", leaderboardId}, {"score", score}}), std::move(done));
}

void ServerGameServices::ReportProgress(const std::string& achievementId, double progress,
                                        std::function<void(bool)> done) {
    // This must come before the clamp, which lets NaN through; the JSON writer would then send it
    // as null.
    if (!std::isfinite(progress)) {
        // Not a finite amount: refused, never sent or kept.
        Answer(
            [done = std::move(done)] {
                if (done) done(false);
            },
            alive_);
        return;
    }
    // The log label shows the amount as reported and the body carries the clamped one: 150 is
    // logged as 150.000000 and sent as 100.
    Enqueue(
        "progress " + std::to_string(progress) + " on " + achievementId, "/v1/achievements",
        Body(json{{"achievement", achievementId}, {"progress", std::clamp(progress, 0.0, 100.0)}}),
        std::move(done));
}

void ServerGameServices::SubmitRun(FinishedRun run) {
    // The label must begin with "run of ": OutboxAnswer recognises a run by that prefix and only
    // then follows its verdict. The verdict is written to the log, so no listener is given.
    Enqueue(
        "run of " + std::to_string(run.score) + " for " + run.leaderboard, "/v1/scores",
        Body(json{
            {"leaderboard", run.leaderboard}, {"score", run.score}, {"replay", run.replayText}}),
        nullptr);
}

// ---- Screens and boards -------------------------------------------------------

void ServerGameServices::ShowLeaderboard() {
    Log::Info("online services: leaderboard panel");
    if (showBoards) showBoards();
}

void ServerGameServices::ShowAchievements() {
    Log::Info("online services: achievements are listed on the server");
}

void ServerGameServices::ReadBoard(const std::string& leaderboardId, int top,
                                   std::function<void(BoardPage)> done,
                                   std::weak_ptr<const void> target) {
    const std::uint64_t read = nextRead_++;
    BoardRead& board = reads_[read];
    board.done = std::move(done);
    board.target = std::move(target);
    // Taken as online until the top list fails; BoardAnswer only ever turns this off.
    board.page.online = true;
    // A `top` of 0 asks for 1 and 500 asks for 100, the most ReadBoardAnswer keeps.
    const int count = std::clamp(top, 1, static_cast<int>(kMaxBoardEntries));
    HttpRequest request;
    request.path = "/v1/leaderboards/" + leaderboardId + "?top=" + std::to_string(count);
    request.token = token_;
    Send(Purpose::BoardTop, request, read);
    board.waiting = 1;
    // The player's own row needs a session; without one the page is complete after the top list
    // alone.
    if (!token_.empty()) {
        request.path = "/v1/leaderboards/" + leaderboardId + "/me";
        Send(Purpose::BoardMine, request, read);
        board.waiting = 2;
    }
}

// Takes the two answers of one read in either order and delivers the page when the last is in.
void ServerGameServices::BoardAnswer(const Pending& pending, const HttpAnswer& answer) {
    auto it = reads_.find(pending.read);
    if (it == reads_.end()) return;
    BoardRead& board = it->second;
    if (pending.purpose == Purpose::BoardTop) {
        if (Success(answer.status)) {
            if (auto entries = ReadBoardAnswer(answer.body)) {
                board.page.entries = std::move(*entries);
            } else {
                board.page.online = false;
                board.page.error = "unreadable answer";
            }
        } else {
            board.page.online = false;
            board.page.error = answer.status == 0 ? "offline" : "refused";
            Log::Info("online services: board read failed: " + Why(answer));
        }
    } else if (Success(answer.status)) {
        // A failed or unreadable rank leaves `mine` empty and does not mark the page offline,
        // since a player without a score is an ordinary case.
        board.page.mine = ReadRankAnswer(answer.body);
    }
    if (--board.waiting > 0) return;
    // Moved out before the erase, which ends the life of the record `board` refers to.
    BoardRead done = std::move(board);
    reads_.erase(it);
    Answer(
        [done = std::move(done.done), page = std::move(done.page)]() mutable {
            if (done) done(std::move(page));
        },
        done.target);
}

void ServerGameServices::FetchReplay(const std::string& submission,
                                     std::function<void(ReplayFetch)> done,
                                     std::weak_ptr<const void> target) {
    const std::uint64_t fetch = nextFetch_++;
    fetches_[fetch] = Fetch{std::move(done), std::move(target)};
    HttpRequest request;
    // Only digits reach the path: an id is a number the server gave.
    std::string id;
    // Twenty characters hold the longest unsigned 64-bit number. "12/a3" becomes "123", and an id
    // without digits becomes "0".
    for (const char c : submission.substr(0, 20))
        if (c >= '0' && c <= '9') id += c;
    request.path = "/v1/submissions/" + (id.empty() ? std::string("0") : id) + "/replay";
    request.token = token_;
    Send(Purpose::Replay, std::move(request), fetch);
}

void ServerGameServices::ReplayAnswer(const Pending& pending, const HttpAnswer& answer) {
    auto it = fetches_.find(pending.read);
    if (it == fetches_.end()) return;
    Fetch fetch = std::move(it->second);
    fetches_.erase(it);
    ReplayFetch result;
    if (Success(answer.status)) {
        // The body is handed on unread; whether it is a valid replay is for the receiver to find
        // out.
        result.ok = true;
        result.text = answer.body;
    } else {
        // Separates a server that is away (no answer, or 500 and up) from one that refused: a 404
        // leaves both ok and offline false.
        result.offline = answer.status == 0 || answer.status >= 500;
        Log::Info("online services: replay fetch failed: " + Why(answer));
    }
    Answer(
        [done = std::move(fetch.done), result = std::move(result)]() mutable {
            if (done) done(std::move(result));
        },
        fetch.target);
}

void ServerGameServices::AskVerdicts() {
    if (token_.empty()) return;
    for (auto& [key, verdict] : verdicts_) {
        // `asking` allows one question per run at a time. The tiny margin lets a time that is
        // equal but for rounding count as reached.
        if (verdict.asking || Now() + 1e-9 < verdict.nextAt) continue;
        verdict.asking = true;
        HttpRequest request;
        request.path = "/v1/submissions/" + verdict.submission;
        request.token = token_;
        // Sending adds to pending_ and leaves verdicts_ alone, so the loop's iteration stays
        // valid. The key travels along and finds the entry again in VerdictReply.
        Send(Purpose::Verdict, std::move(request), key);
    }
}

void ServerGameServices::VerdictReply(const Pending& pending, const HttpAnswer& answer) {
    auto it = verdicts_.find(pending.read);
    if (it == verdicts_.end()) return;
    Verdict& verdict = it->second;
    verdict.asking = false;
    if (Success(answer.status)) {
        // An unreadable answer is treated like "pending": the run stays listed and is asked about
        // again.
        if (const auto read = ReadVerdictAnswer(answer.body); read && read->state != "pending") {
            if (read->state == "accepted") {
                Log::Outcome("online services: " + verdict.what + " accepted");
            } else {
                Log::Outcome("online services: " + verdict.what + " refused: " +
                             (read->reason.empty() ? std::string("no reason given")
                                                   : read->reason.substr(0, 200)));
            }
            verdicts_.erase(it);
            return;
        }
    } else if (Final(answer.status)) {
        // The server does not know it (any more): nothing to wait for.
        Log::Warning("online services: the verdict on " + verdict.what +
                     " cannot be read: " + Why(answer));
        verdicts_.erase(it);
        return;
    }
    // Still being proven, or no answer: asked again later, less often.
    ++verdict.attempts;
    // Attempts was raised just before, so the first repeat waits twice kFirstBackoffSeconds, the
    // next four times, up to the maximum.
    verdict.nextAt =
        Now() + std::min(kMaxBackoffSeconds,
                         kFirstBackoffSeconds * std::pow(2.0, std::min(verdict.attempts, 30)));
}

// ---- The frame ---------------------------------------------------------------

void ServerGameServices::Pump() {
    if (settings_.waitForAnswers) {
        // Bounded by what each request on its way may take.
        const double each = settings_.http.connectSeconds + 2.0 * settings_.http.readSeconds + 1.0;
        // Blocks the frame until the requests finish or the time is up. With connectSeconds 2 and
        // readSeconds 3, each may take 2 + 6 + 1 = 9 s, so two in flight wait 18 s at most.
        http_->WaitIdle(each * static_cast<double>(http_->inFlight()));
    }
    // Answers come first because they clear the flags and set the token and retry time that the
    // tests below rely on.
    for (const HttpAnswer& answer : http_->Poll())
        Handle(answer);
    AskVerdicts();
    // Only sign-in and outbox wait for each other here; board reads, replays and verdicts go out
    // beside them.
    if (signingIn_ || outboxSending_) return;
    if (Now() + 1e-9 < nextTry_) return;
    // A session is sought even with an empty outbox and without a call to Authenticate.
    if (token_.empty()) {
        StartSignIn();
    } else if (outboxSize() > 0 && !signedOut_) {
        // Signed out, what is earned waits for the next sign-in.
        SendNext();
    }
}

void ServerGameServices::Handle(const HttpAnswer& answer) {
    auto it = pending_.find(answer.id);
    if (it == pending_.end()) return;
    const Pending pending = it->second;
    // Copied and removed before the dispatch, so an id is handled once; an answer with an unknown
    // id is ignored above.
    pending_.erase(it);
    // Any answer below 500 shows that the server is there, even a refusal such as 404. Backoff may
    // still set it to offline afterwards, as it does after a 429 to an outbox request.
    if (answer.status != 0 && answer.status < 500) online_ = true;
    if (answer.status == 0 || answer.status >= 500) online_ = false;
    switch (pending.purpose) {
        case Purpose::SignIn:
            SignInAnswer(answer);
            break;
        case Purpose::Outbox:
            OutboxAnswer(answer);
            break;
        case Purpose::BoardTop:
        case Purpose::BoardMine:
            BoardAnswer(pending, answer);
            break;
        case Purpose::Replay:
            ReplayAnswer(pending, answer);
            break;
        case Purpose::Verdict:
            VerdictReply(pending, answer);
            break;
    }
}

}  // namespace pw
