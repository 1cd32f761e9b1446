#pragma once
// The game-services provider for the game's own online-services server
// (chosen with `--services URL` or in the menu). It signs in by itself as
// soon as it is made: a player with no session for this server gets one
// under the profile's name, and the session's token is kept in the
// preference store (never written to the log; the store's file is made
// readable by its owner only) so later runs are the same player.
//
// What the player earns (a score, achievement progress, a finished run with
// its replay) is first written to an outbox in the preference store and
// then sent, one request at a time, in order. An answer that did not come
// (the server down, a timeout) or a 5xx keeps the request and tries again
// after a backoff counted in unscaled frame time: 1 s, doubling per failure
// up to a minute, less up to a quarter by jitter from a generator of its
// own seeded from the run's seed (so the game's random numbers are never
// drawn, and a seeded run waits the same). A refusal that will never
// succeed (a 4xx other than 401, 408 and 429) is dropped with a warning;
// 401 forgets the token and signs in anew. The outbox survives the run;
// while the player is signed out it is kept, not sent.
//
// Answers are taken from the HTTP client once a frame (a frame-start pump)
// and handed to their listeners through the callback queue. In a
// repeatable run (`--fixed-dt`) the pump waits, bounded by the timeouts,
// for the requests on their way, so an answer always lands in the frame
// after its request.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/http_client.hpp"
#include "platform/net/service_url.hpp"
#include "platform/sdk/game_services.hpp"

namespace pw {

class World;
class SdkCallbacks;

class ServerGameServices : public GameServices {
  public:
    // Preference keys of the provider's own state.
    static constexpr const char* kTokenKey = "ServicesToken";
    static constexpr const char* kPlayerKey = "ServicesPlayer";
    static constexpr const char* kTokenServerKey = "ServicesTokenServer";
    static constexpr const char* kOutboxHeadKey = "ServicesOutboxHead";
    static constexpr const char* kOutboxTailKey = "ServicesOutboxTail";
    static constexpr const char* kOutboxEntryKey = "ServicesOutbox_";  // + number

    static constexpr double kFirstBackoffSeconds = 1.0;
    static constexpr double kMaxBackoffSeconds = 60.0;
    static constexpr double kJitterShare = 0.25;

    struct Settings {
        HttpClient::Settings http;
        // Where the profile's name is kept, and the name without one.
        std::string nameKey = "PlayerName";
        std::string unnamedPlayer = "Player";
        // Wait for answers in the frame after their request.
        bool waitForAnswers = false;
        std::uint64_t jitterSeed = 0;
    };

    ServerGameServices(World& world, Settings settings);
    ~ServerGameServices() override;

    void Configure(bool debugLog) override;
    void Activate() override;
    bool IsAuthenticated() const override { return !token_.empty() && !signedOut_; }
    void Authenticate(std::function<void(bool)> done, std::weak_ptr<const void> target) override;
    void SignOut() override;
    std::string UserName() const override { return IsAuthenticated() ? name_ : std::string(); }
    void ReportScore(std::int64_t score, const std::string& leaderboardId,
                     std::function<void(bool)> done) override;
    void ReportProgress(const std::string& achievementId, double progress,
                        std::function<void(bool)> done) override;
    void ShowLeaderboard() override;
    void ShowAchievements() override;
    void SubmitRun(FinishedRun run) override;
    void ReadBoard(const std::string& leaderboardId, int top, std::function<void(BoardPage)> done,
                   std::weak_ptr<const void> target) override;
    void FetchReplay(const std::string& submission, std::function<void(ReplayFetch)> done,
                     std::weak_ptr<const void> target) override;
    bool HasBoards() const override { return true; }
    bool Online() const override { return online_; }

    // The scene's leaderboard panel, opened by ShowLeaderboard.
    std::function<void()> showBoards;

    // What tests and the panel look at.
    std::size_t outboxSize() const;
    // Failed tries of the outbox's first request so far, and when (unscaled
    // seconds) it is tried next.
    int attempts() const { return attempts_; }
    double nextTryAt() const { return nextTry_; }
    const std::string& player() const { return player_; }
    const std::string& serverOrigin() const { return origin_; }
    // Runs whose verdict is still being asked for.
    std::size_t verdictsAwaited() const { return verdicts_.size(); }
    // The submission ids the server gave to runs sent this session.
    const std::vector<std::string>& submissions() const { return submissions_; }
    HttpClient& http() { return *http_; }

  private:
    enum class Purpose { SignIn, Outbox, BoardTop, BoardMine, Replay, Verdict };
    struct Pending {
        Purpose purpose;
        std::uint64_t read = 0;  // board reads: which one
    };
    struct Fetch {
        std::function<void(ReplayFetch)> done;
        std::weak_ptr<const void> target;
    };
    // A run taken by the server, whose verdict is asked for until it comes.
    struct Verdict {
        std::string submission;
        std::string what;  // "run of N for BOARD"
        int attempts = 0;
        double nextAt = 0.0;
        bool asking = false;
    };
    struct BoardRead {
        std::function<void(BoardPage)> done;
        std::weak_ptr<const void> target;
        BoardPage page;
        int waiting = 0;
    };

    void Pump();
    void Handle(const HttpAnswer& answer);
    void SignInAnswer(const HttpAnswer& answer);
    void OutboxAnswer(const HttpAnswer& answer);
    void BoardAnswer(const Pending& pending, const HttpAnswer& answer);
    void ReplayAnswer(const Pending& pending, const HttpAnswer& answer);
    void VerdictReply(const Pending& pending, const HttpAnswer& answer);
    void AskVerdicts();
    void StartSignIn();
    void SendNext();
    void Backoff(const std::string& why);
    void Enqueue(const std::string& what, const std::string& path, const std::string& body,
                 std::function<void(bool)> done);
    void PopHead();
    void FinishSignIn(bool ok);
    void Answer(std::function<void()> answer, std::weak_ptr<const void> target);
    double Now() const;
    std::uint64_t Send(Purpose purpose, HttpRequest request, std::uint64_t read = 0);

    World& world_;
    SdkCallbacks& callbacks_;
    Settings settings_;
    std::unique_ptr<HttpClient> http_;
    std::string origin_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    std::string token_;
    std::string player_;
    std::string name_;
    bool signedOut_ = false;
    bool signingIn_ = false;
    bool online_ = false;
    std::vector<std::pair<std::function<void(bool)>, std::weak_ptr<const void>>> signInWaiters_;

    std::map<std::uint64_t, Pending> pending_;
    bool outboxSending_ = false;
    int attempts_ = 0;
    double nextTry_ = 0.0;
    std::uint64_t jitter_;
    // Listeners of outbox entries made this run, by entry number.
    std::map<int, std::function<void(bool)>> listeners_;
    std::map<std::uint64_t, BoardRead> reads_;
    std::uint64_t nextRead_ = 1;
    std::vector<std::string> submissions_;
    std::map<std::uint64_t, Fetch> fetches_;
    std::uint64_t nextFetch_ = 1;
    std::map<std::uint64_t, Verdict> verdicts_;
    std::uint64_t nextVerdict_ = 1;
};

}  // namespace pw
