#pragma once
// The server's database: players and their hashed tokens, score
// submissions awaiting verification, boards and achievements. Every query
// is a prepared statement on a connection of a small pool, so the HTTP
// threads share the store safely. Errors of the database come out as
// StoreError, whose text is for the log, not for a player.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "server/auth/token.hpp"

namespace pw::server {

class StoreError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct BoardEntry {
    std::int64_t rank = 0;  // 1 for the best; equal scores share a rank
    std::int64_t player = 0;
    std::string name;
    std::int64_t score = 0;
    std::string when;                        // UTC, "2027-01-02T17:49:27Z"
    std::optional<std::int64_t> submission;  // the verified run, on a proven board
};

struct PlayerRank {
    std::int64_t rank = 0;
    std::int64_t score = 0;
    std::optional<std::int64_t> submission;
};

struct Submission {
    std::int64_t id = 0;
    std::int64_t player = 0;
    std::string leaderboard;
    std::int64_t score = 0;
    std::string state;   // "pending", "accepted" or "refused"
    std::string reason;  // why it was refused
};

struct Achievement {
    std::string id;
    double progress = 0;
    std::string when;
};

// One queued run handed to a verifier.
struct VerifyJob {
    std::int64_t submission = 0;
    std::int64_t player = 0;
    std::string leaderboard;
    std::int64_t score = 0;
    std::string replay;
};

struct VerifyVerdict {
    bool accepted = false;
    std::string reason;      // why it was refused
    std::int64_t score = 0;  // the score the replay made
};

class Store {
  public:
    // Connects (`connections` at most, opened when first needed). Throws
    // StoreError when the database cannot be reached.
    Store(std::string connection, int connections);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Brings the schema to its latest version; returns how many migrations
    // it applied (0 when it was there already).
    int Migrate();
    int SchemaVersion();

    std::int64_t CreatePlayer(std::string_view name, const TokenHash& hash);
    // The player whose token hashes to `hash`.
    std::optional<std::int64_t> PlayerForToken(const TokenHash& hash);

    // A score taken as reported; returns the player's best on that board.
    std::int64_t ReportScore(std::int64_t player, std::string_view leaderboard, std::int64_t score);
    // A score with its replay, queued for verification; returns its id.
    std::int64_t QueueSubmission(std::int64_t player, std::string_view leaderboard,
                                 std::int64_t score, std::string_view replay);
    std::optional<Submission> FindSubmission(std::int64_t id);
    // The replay of an accepted submission.
    std::optional<std::string> AcceptedReplay(std::int64_t id);

    std::vector<BoardEntry> Top(std::string_view leaderboard, int count);
    std::optional<PlayerRank> RankOf(std::int64_t player, std::string_view leaderboard);

    // Keeps the higher of the stored and the reported progress; returns it.
    double ReportAchievement(std::int64_t player, std::string_view achievement, double progress);
    std::vector<Achievement> Achievements(std::int64_t player);

    // Takes the oldest pending submission no other worker holds, runs
    // `check` on it and, in the same transaction, writes the verdict and,
    // when accepted, the board entry. False when nothing was pending.
    // A check that throws refuses the run (the reason says it could not be
    // checked) instead of leaving a job that fails every worker.
    bool VerifyNext(const std::function<VerifyVerdict(const VerifyJob&)>& check);

  private:
    std::unique_ptr<class ConnectionPool> pool_;
};

}  // namespace pw::server
