#include "platform/sdk/provider_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/device/log.hpp"
#include "platform/storage/database_file.hpp"
#include "platform/storage/sqlite_handles.hpp"

namespace pw {
namespace {

// The record's two tables. No type checks in the file: a value some tool
// wrote is judged when it is loaded.
constexpr const char* kCreateScores =
    "CREATE TABLE IF NOT EXISTS scores ("
    "leaderboard TEXT PRIMARY KEY NOT NULL, score INTEGER NOT NULL)";
constexpr const char* kCreateAchievements =
    "CREATE TABLE IF NOT EXISTS achievements ("
    "achievement TEXT PRIMARY KEY NOT NULL, progress REAL NOT NULL)";
// The file keeps the best; a value of the wrong type is replaced.
constexpr const char* kSaveScore =
    "INSERT INTO scores (leaderboard, score) VALUES (?1, ?2) "
    "ON CONFLICT (leaderboard) DO UPDATE SET score = excluded.score "
    "WHERE typeof(scores.score) <> 'integer' OR scores.score < excluded.score";
constexpr const char* kSaveProgress =
    "INSERT INTO achievements (achievement, progress) VALUES (?1, ?2) "
    "ON CONFLICT (achievement) DO UPDATE SET progress = excluded.progress "
    "WHERE typeof(achievements.progress) NOT IN ('integer', 'real') "
    "OR achievements.progress < excluded.progress OR achievements.progress > 100";

// How long a statement waits for another connection's lock: briefly when
// the provider opens at start, hardly at all for a save, which runs inside
// a frame (a refused save goes with the next one).
constexpr int kOpenBusyTimeoutMs = 50;
constexpr int kSaveBusyTimeoutMs = 5;

const std::string kInMemory = "; keeping the provider's record in memory for this run";

using sqlite::DatabaseHandle;
using sqlite::Statement;
using sqlite::StatementUse;

enum class Verdict {
    Ready,        // open and loaded
    Unusable,     // the file itself is bad: move it aside
    Unavailable,  // locked, or cannot be opened: leave it alone
};

bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Failures that say the file's content is not a record of ours.
bool SaysUnusable(int rc) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_ERROR:  // a schema of another shape
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

using dbfile::ErrnoText;
using dbfile::MoveAside;

std::string_view TextOf(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    if (!text) return {};
    return {reinterpret_cast<const char*>(text),
            static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// An identifier as the game writes them: text, not empty, not huge.
bool IsId(sqlite3_stmt* statement, int column) {
    if (sqlite3_column_type(statement, column) != SQLITE_TEXT) return false;
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
    return size > 0 && size <= ProviderStore::kMaxIdLength;
}

// What a load found wrong with the stored values.
struct LoadNotes {
    int skipped = 0;
    int clamped = 0;
    std::string first;  // the first identifier at fault, shortened
    void Note(int& counter, std::string_view id) {
        ++counter;
        if (first.empty()) first = std::string(id.substr(0, 40));
    }
};

}  // namespace

// The connection and its prepared statements.
class ProviderStore::Database {
  public:
    // Opens, checks and loads the file; on failure `*reason` says why.
    static Verdict Open(const std::string& path, std::unique_ptr<Database>* out, Record* record,
                        LoadNotes* notes, std::string* reason);
    // One transaction with every save: all of them reach the file or none.
    bool Commit(const std::map<std::string, std::int64_t>& scores,
                const std::map<std::string, double>& progress, std::string* error);

  private:
    bool Exec(const char* sql) {
        return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    bool Prepare(const char* sql, Statement* statement) {
        sqlite3_stmt* raw = nullptr;
        const int rc =
            sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement->reset(raw);
        return rc == SQLITE_OK;
    }
    int Code() const { return sqlite3_extended_errcode(db_.get()); }
    std::string Message() const { return sqlite3_errmsg(db_.get()); }
    // False when the check cannot run (`*problem` says why) or finds the
    // file corrupt (`*corrupt` set too).
    bool Check(std::string* problem, bool* corrupt);
    bool Load(Record* record, LoadNotes* notes);
    // How many tables, indexes and the like the file holds besides SQLite's own.
    bool CountObjects(int* count);

    DatabaseHandle db_;  // declared first: closed after the statements
    Statement saveScore_;
    Statement saveProgress_;
};

Verdict ProviderStore::Database::Open(const std::string& path, std::unique_ptr<Database>* out,
                                      Record* record, LoadNotes* notes, std::string* reason) {
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
        *reason = "not a regular file";
        return Verdict::Unavailable;
    }
    // Judged before SQLite sees it: SQLite would first play back (and so
    // use up) a journal lying next to a file that is worth keeping.
    if (existed && st.st_size > 0) {
        if (const dbfile::Header header = dbfile::ReadHeader(path);
            header != dbfile::Header::Database) {
            *reason = header == dbfile::Header::NotDatabase ? "not an SQLite database"
                                                            : "cannot read it: " + ErrnoText(errno);
            return header == dbfile::Header::NotDatabase ? Verdict::Unusable : Verdict::Unavailable;
        }
    }
    auto database = std::make_unique<Database>();
    const auto fail = [&](std::string message) {
        *reason = std::move(message);
        const int rc = database->db_ ? database->Code() : SQLITE_CANTOPEN;
        if (IsBusy(rc)) *reason += " (another program holds it)";
        return existed && SaysUnusable(rc) && !IsBusy(rc) ? Verdict::Unusable
                                                          : Verdict::Unavailable;
    };

    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(dbfile::SqlitePath(path).c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database->db_.reset(raw);
    if (rc != SQLITE_OK) return fail(raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(raw, kOpenBusyTimeoutMs);

    std::string problem;
    bool corrupt = false;
    if (!database->Check(&problem, &corrupt)) {
        if (!corrupt) return fail(problem);
        *reason = problem;
        return Verdict::Unusable;
    }
    // Nothing is written to a file before it is known to be a record: a
    // database of another program is moved aside as it was found.
    int objects = 0;
    if (!database->CountObjects(&objects)) return fail(database->Message());
    if (objects == 0 && !database->Exec("BEGIN IMMEDIATE")) return fail(database->Message());
    if (objects == 0 && (!database->Exec(kCreateScores) || !database->Exec(kCreateAchievements) ||
                         !database->Exec("COMMIT"))) {
        return fail(database->Message());
    }
    if (!database->Prepare(kSaveScore, &database->saveScore_) ||
        !database->Prepare(kSaveProgress, &database->saveProgress_)) {
        *reason = "not a record of this provider (" + database->Message() + ")";
        return IsBusy(database->Code()) ? Verdict::Unavailable : Verdict::Unusable;
    }
    // With a write-ahead log a save appends to the log and waits for no
    // disk flush (tens of microseconds where a rollback journal's flushes
    // cost about a millisecond): a crash may lose the last saves but never
    // damages the file, and another program holding the write lock leaves
    // the record readable.
    if (!database->Exec("PRAGMA journal_mode = WAL") ||
        !database->Exec("PRAGMA synchronous = NORMAL") || !database->Load(record, notes)) {
        return fail(database->Message());
    }
    sqlite3_busy_timeout(raw, kSaveBusyTimeoutMs);
    *out = std::move(database);
    return Verdict::Ready;
}

bool ProviderStore::Database::Check(std::string* problem, bool* corrupt) {
    Statement check;
    if (!Prepare("PRAGMA quick_check", &check) || sqlite3_step(check.get()) != SQLITE_ROW) {
        *problem = Message();
        return false;
    }
    const std::string_view result = TextOf(check.get(), 0);
    if (result == "ok") return true;
    *problem = "failed the integrity check: " + std::string(result.substr(0, 200));
    std::replace(problem->begin(), problem->end(), '\n', ' ');
    *corrupt = true;
    return false;
}

bool ProviderStore::Database::CountObjects(int* count) {
    Statement list;
    if (!Prepare("SELECT count(*) FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                 &list) ||
        sqlite3_step(list.get()) != SQLITE_ROW) {
        return false;
    }
    *count = sqlite3_column_int(list.get(), 0);
    return true;
}

bool ProviderStore::Database::Load(Record* record, LoadNotes* notes) {
    Statement scores;
    Statement achievements;
    if (!Prepare("SELECT leaderboard, score FROM scores", &scores) ||
        !Prepare("SELECT achievement, progress FROM achievements", &achievements)) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(scores.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = scores.get();
        if (!IsId(s, 0) || sqlite3_column_type(s, 1) != SQLITE_INTEGER) {
            notes->Note(notes->skipped, TextOf(s, 0));
            continue;
        }
        record->scores[std::string(TextOf(s, 0))] = sqlite3_column_int64(s, 1);
    }
    if (rc != SQLITE_DONE) return false;
    while ((rc = sqlite3_step(achievements.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = achievements.get();
        const int type = sqlite3_column_type(s, 1);
        const double value = sqlite3_column_double(s, 1);
        if (!IsId(s, 0) || (type != SQLITE_INTEGER && type != SQLITE_FLOAT) || std::isnan(value)) {
            notes->Note(notes->skipped, TextOf(s, 0));
            continue;
        }
        const double kept = std::clamp(value, 0.0, kUnlocked);
        if (kept != value) notes->Note(notes->clamped, TextOf(s, 0));
        record->progress[std::string(TextOf(s, 0))] = kept;
    }
    return rc == SQLITE_DONE;
}

bool ProviderStore::Database::Commit(const std::map<std::string, std::int64_t>& scores,
                                     const std::map<std::string, double>& progress,
                                     std::string* error) {
    // IMMEDIATE takes the write lock up front, so a busy file is found
    // before anything is written.
    if (!Exec("BEGIN IMMEDIATE")) {
        *error = Message();
        return false;
    }
    bool ok = true;
    for (const auto& [id, score] : scores) {
        if (!ok) break;
        StatementUse use(saveScore_.get());
        sqlite3_bind_text(saveScore_.get(), 1, id.data(), static_cast<int>(id.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(saveScore_.get(), 2, score);
        ok = sqlite3_step(saveScore_.get()) == SQLITE_DONE;
    }
    for (const auto& [id, value] : progress) {
        if (!ok) break;
        StatementUse use(saveProgress_.get());
        sqlite3_bind_text(saveProgress_.get(), 1, id.data(), static_cast<int>(id.size()),
                          SQLITE_STATIC);
        sqlite3_bind_double(saveProgress_.get(), 2, value);
        ok = sqlite3_step(saveProgress_.get()) == SQLITE_DONE;
    }
    if (ok) ok = Exec("COMMIT");
    if (!ok) {
        *error = Message();
        if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK");
    }
    return ok;
}

std::unique_ptr<ProviderStore> ProviderStore::Open(const std::string& path, Record* record) {
    *record = {};
    if (path.empty()) return std::unique_ptr<ProviderStore>(new ProviderStore(path, nullptr));
    const std::string log = "game services stand-in: ";
    std::unique_ptr<Database> database;
    LoadNotes notes;
    std::string reason;
    Verdict verdict = Database::Open(path, &database, record, &notes, &reason);
    if (verdict == Verdict::Unusable) {
        std::string aside;
        std::string moveError;
        std::string freshReason;
        *record = {};
        notes = {};
        if (!MoveAside(path, &aside, &moveError)) {
            Log::Warning(log + path + " is unusable (" + reason + ") and cannot be moved aside (" +
                         moveError + ")" + kInMemory);
        } else if (Database::Open(path, &database, record, &notes, &freshReason) !=
                   Verdict::Ready) {
            Log::Warning(log + "moved the unusable " + path + " (" + reason + ") to " + aside +
                         " but cannot start a fresh record there (" + freshReason + ")" +
                         kInMemory);
        } else {
            Log::Warning(log + path + " is unusable (" + reason + "); moved it to " + aside +
                         " and started a fresh record");
        }
    } else if (verdict == Verdict::Unavailable) {
        Log::Warning(log + "cannot open " + path + " (" + reason + "); leaving it untouched" +
                     kInMemory);
    }
    if (notes.skipped > 0 || notes.clamped > 0) {
        Log::Warning(log + path + " holds stored values out of range: " +
                     std::to_string(notes.skipped) + " skipped, " + std::to_string(notes.clamped) +
                     " clamped (first: \"" + notes.first + "\")");
    }
    if (database) {
        Log::Info(log + "opened " + path + " (" + std::to_string(record->scores.size()) +
                  " score(s), " + std::to_string(record->progress.size()) + " achievement(s))");
    }
    return std::unique_ptr<ProviderStore>(new ProviderStore(path, std::move(database)));
}

ProviderStore::ProviderStore(std::string path, std::unique_ptr<Database> database)
    : path_(std::move(path)), database_(std::move(database)) {}

ProviderStore::~ProviderStore() {
    if (!database_ || pending() == 0) return;
    // The end of the run: a last try for what the file refused.
    const std::size_t unsaved = pending();
    if (Commit(); pending() == 0) return;
    Log::Warning("game services stand-in: " + std::to_string(unsaved) + " save(s) never reached " +
                 path_ + "; they are lost");
}

void ProviderStore::SaveScore(const std::string& leaderboardId, std::int64_t score) {
    if (!database_) return;
    auto [it, fresh] = pendingScores_.try_emplace(leaderboardId, score);
    if (!fresh) it->second = std::max(it->second, score);
    Commit();
}

void ProviderStore::SaveProgress(const std::string& achievementId, double progress) {
    if (!database_ || std::isnan(progress)) return;
    progress = std::clamp(progress, 0.0, kUnlocked);
    auto [it, fresh] = pendingProgress_.try_emplace(achievementId, progress);
    if (!fresh) it->second = std::max(it->second, progress);
    Commit();
}

void ProviderStore::Commit() {
    std::string error;
    if (database_->Commit(pendingScores_, pendingProgress_, &error)) {
        pendingScores_.clear();
        pendingProgress_.clear();
        return;
    }
    if (refusalLogged_) return;
    refusalLogged_ = true;
    Log::Warning("game services stand-in: cannot save to " + path_ + " yet (" + error +
                 "); kept in memory and saved with the next report");
}

}  // namespace pw
