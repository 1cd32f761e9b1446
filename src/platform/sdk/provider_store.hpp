#pragma once
// The local game-services provider's own record: the best score posted to
// each leaderboard and the progress of each achievement (100 = unlocked),
// kept in an SQLite file of its own in the data folder, apart from the
// preference store. Any SQLite client opens it.
//
// Each save is one small transaction on the caller's thread, appended to a
// write-ahead log without waiting for a disk flush, and it never waits long
// for a lock. The file keeps the best: a lower score or a smaller progress
// never replaces what it holds, whichever copy of the game writes.
//
// Nothing here fails from the caller's view. A file that is not a database
// (or not this record) is moved aside as `path.corrupt-N`, kept, never
// deleted, and a fresh record starts at `path`. A file that another program
// holds locked against reading, or that cannot be opened, is left untouched
// and the provider keeps its record in memory for the run. A save the file
// refuses (another program holds the write lock) stays pending and goes
// with the next save, or at the end of the run. Each of these is one
// warning naming the file; stored values out of range are clamped or
// skipped, named in one warning per load.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace pw {

inline constexpr const char* kProviderStoreFile = "gameservices.db";

class ProviderStore {
  public:
    struct Record {
        std::map<std::string, std::int64_t> scores;  // by leaderboard
        std::map<std::string, double> progress;      // by achievement, 0..100
    };
    static constexpr double kUnlocked = 100.0;
    // Longer identifiers in the file are not the game's: skipped on load.
    static constexpr std::size_t kMaxIdLength = 256;

    // Opens the file at `path` (created when missing) and loads it into
    // `*record`; empty when it cannot be used. An empty `path` (the world
    // has no data folder) keeps the record in memory, without a warning.
    static std::unique_ptr<ProviderStore> Open(const std::string& path, Record* record);
    ~ProviderStore();
    ProviderStore(const ProviderStore&) = delete;
    ProviderStore& operator=(const ProviderStore&) = delete;

    void SaveScore(const std::string& leaderboardId, std::int64_t score);
    // `progress` is clamped to 0..100.
    void SaveProgress(const std::string& achievementId, double progress);

    // Whether saves reach the file (false: memory only for this run).
    bool kept() const { return database_ != nullptr; }
    // Saves the file has not taken yet.
    std::size_t pending() const { return pendingScores_.size() + pendingProgress_.size(); }
    const std::string& path() const { return path_; }

  private:
    class Database;
    ProviderStore(std::string path, std::unique_ptr<Database> database);
    void Commit();

    std::string path_;
    std::unique_ptr<Database> database_;
    std::map<std::string, std::int64_t> pendingScores_;
    std::map<std::string, double> pendingProgress_;
    bool refusalLogged_ = false;
};

}  // namespace pw
