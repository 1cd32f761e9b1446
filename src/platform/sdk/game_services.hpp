#pragma once
// The game-services provider as the game reaches it: configuration and
// activation, sign-in with one answer, sign-out, the player's name, score
// and achievement reports answered through callbacks, and the provider's
// two screens. A world service (`world.Service<pw::GameServices>()`); this
// default one stands for a provider that is absent: nobody is ever signed
// in, every sign-in and report is answered "no", and no screen opens. The
// local stand-in (local_game_services.hpp), or a real provider, replaces it.
// Answers of a provider reach the game through the callback queue while
// their target lives; the default answers at once.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pw {

// A match that has ended in a mode whose board the server proves: the
// board, the final score and the run's replay (its input, seed and frame
// times), so the server can play the run again before it takes the score.
struct FinishedRun {
    std::string leaderboard;
    std::int64_t score = 0;
    std::string replayText;
};

// One row of a board as a provider shows it.
struct BoardEntry {
    int rank = 0;  // 1 for the best
    std::string name;
    std::int64_t score = 0;
    std::string when;        // as the server wrote it
    std::string submission;  // the run behind the score, where kept
};

// What fetching a run's replay brought.
struct ReplayFetch {
    bool ok = false;
    bool offline = false;  // no answer at all (else the server has no such run)
    std::string text;      // the run replay, when ok
};

// What a board read brought: its top entries and the player's own place.
struct BoardPage {
    bool online = false;  // false: the provider could not be reached
    std::string error;    // why not, fit to show
    std::vector<BoardEntry> entries;
    std::optional<BoardEntry> mine;
};

class GameServices {
  public:
    virtual ~GameServices() = default;

    virtual void Configure(bool debugLog) { (void)debugLog; }
    virtual void Activate() {}
    virtual bool IsAuthenticated() const { return false; }
    // Interactive sign-in; `done` hears the result once, while `target` lives.
    virtual void Authenticate(std::function<void(bool)> done, std::weak_ptr<const void> target) {
        (void)target;
        if (done) done(false);
    }
    virtual void SignOut() {}
    virtual std::string UserName() const { return {}; }
    virtual void ReportScore(std::int64_t score, const std::string& leaderboardId,
                             std::function<void(bool)> done) {
        (void)score;
        (void)leaderboardId;
        if (done) done(false);
    }
    // Reports progress (0..100) on an achievement; `done` hears whether the
    // provider took it. Called only for a signed-in player.
    virtual void ReportProgress(const std::string& achievementId, double progress,
                                std::function<void(bool)> done) {
        (void)achievementId;
        (void)progress;
        if (done) done(false);
    }
    virtual void ShowLeaderboard() {}
    virtual void ShowAchievements() {}

    // A finished run for its proven board. Kept until the provider takes it.
    virtual void SubmitRun(FinishedRun run) { (void)run; }
    // Reads the top `top` entries of a board and the player's place; `done`
    // hears it once, while `target` lives. This one is never online.
    virtual void ReadBoard(const std::string& leaderboardId, int top,
                           std::function<void(BoardPage)> done, std::weak_ptr<const void> target) {
        (void)leaderboardId;
        (void)top;
        (void)target;
        BoardPage offline;
        offline.error = "offline";
        if (done) done(std::move(offline));
    }
    // Fetches the verified replay of the run behind a board entry; `done`
    // hears it once, while `target` lives. This one is never online.
    virtual void FetchReplay(const std::string& submission, std::function<void(ReplayFetch)> done,
                             std::weak_ptr<const void> target) {
        (void)submission;
        (void)target;
        ReplayFetch offline;
        offline.offline = true;
        if (done) done(std::move(offline));
    }
    // Whether boards can be read at all (a server is set), and whether the
    // server answered the last time it was asked.
    virtual bool HasBoards() const { return false; }
    virtual bool Online() const { return false; }
};

}  // namespace pw
