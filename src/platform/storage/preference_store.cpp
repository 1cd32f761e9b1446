#include "platform/storage/preference_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "platform/device/log.hpp"
#include "platform/storage/database_file.hpp"
#include "platform/storage/sqlite_handles.hpp"

namespace pw {

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "entries are 32-bit ints and floats");

namespace {

// The one table of the file. Floats are stored as their 32-bit pattern in an
// INTEGER: SQLite turns a NaN REAL into NULL, and the pattern round-trips
// every value bit for bit. Strings are TEXT bound with their length, so any
// byte (NULs included) survives. The checks keep a hand-edited row from
// holding a value of the wrong kind. The text must stay byte-identical to
// what SQLite keeps in sqlite_schema: the shape check at open compares it.
constexpr const char* kCreateTable =
    "CREATE TABLE preferences (\n"
    "    key TEXT PRIMARY KEY NOT NULL,\n"
    "    kind TEXT NOT NULL,\n"
    "    value NOT NULL,\n"
    "    CHECK ((kind = 'int' AND typeof(value) = 'integer'\n"
    "            AND value BETWEEN -2147483648 AND 2147483647)\n"
    "        OR (kind = 'float' AND typeof(value) = 'integer'\n"
    "            AND value BETWEEN 0 AND 4294967295)\n"
    "        OR (kind = 'string' AND typeof(value) = 'text'))\n"
    ")";

// How long a statement waits for a lock held by another connection (a tool
// looking at the file, another copy of the game) before it fails: briefly
// when the store opens at start, longer on the writer thread, where waiting
// stalls no frame.
constexpr int kStartBusyTimeoutMs = 50;
constexpr int kWriterBusyTimeoutMs = 100;
// How often the writer thread tries again after the file refused a write or
// did not answer, and how long the end of the run waits for it.
constexpr auto kRetryInterval = std::chrono::milliseconds(250);
constexpr auto kQuitGrace = std::chrono::milliseconds(1000);

using sqlite::DatabaseHandle;
using sqlite::Statement;
using sqlite::StatementUse;

// What an attempt to open the file says about it.
enum class Verdict {
    Ready,        // open, checked and loaded
    Unusable,     // the file itself is bad: move it aside
    Busy,         // another connection holds a lock: try again soon
    Unavailable,  // the file may be fine but cannot be used: leave it alone
};

// Failures that say another connection is in the way for now.
bool IsBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Failures that say nothing about the file's content.
bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

using dbfile::ErrnoText;
using dbfile::MoveAside;
using dbfile::PathTaken;

// SQLite reads a text or blob as null when it is empty; bind "" instead.
const char* TextData(std::string_view text) {
    return text.data() ? text.data() : "";
}

// A count after an addition: never below 0, never past the int range.
int ClampedSum(int base, int delta) {
    const long long sum = static_cast<long long>(base) + delta;
    return static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
}

struct Notice {
    LogLevel level;
    std::string text;
};

const std::string kInMemory = "; keeping preferences in memory for this run";

// A row of the file that holds no readable entry.
struct BadRow {
    sqlite3_int64 rowid;
    std::string what;  // the key and what it holds, for the log
};

}  // namespace

// The SQLite side of the store: the connection and its prepared statements.
// Used by one thread at a time: the opener, then the writer thread.
class PreferenceStore::Database {
  public:
    // Opens the file at `path` (creating it when missing), checks it and
    // loads its entries. On failure `*reason` says why.
    // Rows that hold no readable entry are reset (a copy of the file is
    // kept first) and named in `*repaired`, a log line.
    static Verdict Open(const std::string& path, int busyTimeoutMs, std::unique_ptr<Database>* out,
                        Entries* entries, std::string* reason, std::string* repaired);

    // Runs every group in one transaction: all of it reaches the file or
    // none. A group with a ticket whose condition fails is left out alone
    // (`*refused` gets its ticket and the condition). On failure `*error`
    // says why and `*key` names the entry at fault (empty when the
    // transaction itself could not start or end).
    bool Commit(const std::vector<Group>& groups, std::string* error, std::string* key,
                std::vector<std::pair<Ticket, int>>* refused);
    bool LoadAll(Entries* entries, std::vector<BadRow>* bad, std::string* error);

  private:
    bool Put(std::string_view key, const Value& value, bool onlyIfAbsent = false);
    // The int the key holds in the file: 0 when absent or of another type.
    bool StoredInt(std::string_view key, int* value, bool* present = nullptr);
    bool Add(std::string_view key, int delta);
    bool Raise(std::string_view key, int value);
    // Resets the unreadable rows, after keeping a copy of the file.
    std::string ResetBadRows(const std::string& path, const std::vector<BadRow>& bad);
    bool Prepare(const char* sql, Statement* statement);
    bool Exec(const char* sql) {
        return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::string Message() const { return sqlite3_errmsg(db_.get()); }
    int Code() const { return sqlite3_errcode(db_.get()); }
    // False when the file is damaged. Rows that break the table's checks
    // (a hand-edited value) are no damage: LoadAll finds and resets them.
    bool CheckIntegrity(std::string* problem, bool* failedToRun);
    // Whether the file holds nothing but the store's table; `*empty` when it
    // holds no table at all.
    bool CheckShape(bool* empty, std::string* problem, bool* failedToRun);
    // After a failed write, ends any transaction SQLite left open.
    void RollBackIfOpen();

    // Declared first so it is closed after the statements are finalized.
    DatabaseHandle db_;
    Statement upsert_;
    Statement insertIfAbsent_;
    Statement selectOne_;
    Statement selectAll_;
    Statement deleteAll_;
};

namespace {

// The entry a row holds; nullopt for a row of an unknown kind.
std::optional<std::variant<int, float, std::string>> ReadRow(sqlite3_stmt* statement,
                                                             int kindColumn) {
    const auto* kindText = sqlite3_column_text(statement, kindColumn);
    const std::string_view kind =
        kindText ? std::string_view(
                       reinterpret_cast<const char*>(kindText),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, kindColumn)))
                 : std::string_view();
    const int valueColumn = kindColumn + 1;
    const int valueType = sqlite3_column_type(statement, valueColumn);
    if (kind == "int" && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(statement, valueColumn);
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    } else if (kind == "float" && valueType == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(statement, valueColumn);
        if (v >= 0 && v <= UINT32_MAX) return std::bit_cast<float>(static_cast<std::uint32_t>(v));
    } else if (kind == "string" && valueType == SQLITE_TEXT) {
        const auto* text = sqlite3_column_text(statement, valueColumn);
        const int size = sqlite3_column_bytes(statement, valueColumn);
        return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
    }
    return std::nullopt;
}

// A row that ReadRow turns down, as the log names it: its key and what it
// holds.
std::string DescribeRow(sqlite3_stmt* statement, int keyColumn) {
    const auto text = [&](int column) {
        const auto* t = sqlite3_column_text(statement, column);
        std::string out =
            t ? std::string(
                    reinterpret_cast<const char*>(t),
                    static_cast<std::size_t>(std::min(sqlite3_column_bytes(statement, column), 64)))
              : std::string();
        // One log line: no line breaks or other control bytes from the file.
        for (char& c : out) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
        }
        return out;
    };
    static constexpr const char* kTypeNames[] = {"?", "integer", "real", "text", "blob", "null"};
    const int type = sqlite3_column_type(statement, keyColumn + 2);
    const char* typeName = type >= 1 && type <= 5 ? kTypeNames[type] : kTypeNames[0];
    const std::string key = sqlite3_column_type(statement, keyColumn) == SQLITE_NULL
                                ? "(no key)"
                                : "'" + text(keyColumn) + "'";
    return key + " (kind '" + text(keyColumn + 1) + "' holding " + typeName + ")";
}

}  // namespace

Verdict PreferenceStore::Database::Open(const std::string& path, int busyTimeoutMs,
                                        std::unique_ptr<Database>* out, Entries* entries,
                                        std::string* reason, std::string* repaired) {
    struct stat st {};
    const bool existed = ::stat(path.c_str(), &st) == 0;
    if (existed && !S_ISREG(st.st_mode)) {
        *reason = "not a regular file";
        return Verdict::Unavailable;
    }
    // A file that does not start like a database is turned down before
    // SQLite sees it: SQLite would first play back (and so empty) a journal
    // lying next to it, which is worth keeping along with the file.
    if (existed && st.st_size > 0) {
        // A file that cannot be read (no permission) says nothing about its
        // content: it holds the player's coins until shown otherwise.
        const dbfile::Header header = dbfile::ReadHeader(path);
        if (header == dbfile::Header::Unreadable) {
            *reason = "cannot read it: " + ErrnoText(errno);
            return Verdict::Unavailable;
        }
        if (header == dbfile::Header::NotDatabase) {
            *reason = "not an SQLite database";
            return Verdict::Unusable;
        }
    }
    // Failures of a file that was there say it is unreadable or not a store,
    // unless they are transient; a file that was not there has nothing to
    // move aside.
    const auto fail = [&](int rc, std::string message) {
        *reason = std::move(message);
        if (IsBusy(rc)) return Verdict::Busy;
        return existed && !IsTransient(rc) ? Verdict::Unusable : Verdict::Unavailable;
    };

    auto database = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(dbfile::SqlitePath(path).c_str(), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database->db_.reset(raw);
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        if (const int code = raw ? sqlite3_system_errno(raw) : 0; code != 0) {
            message += ": " + ErrnoText(code);
        }
        return fail(rc, message);
    }
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    // Every commit waits until the journal and the file are on the disk.
    if (!database->Exec("PRAGMA synchronous = FULL")) {
        return fail(database->Code(), database->Message());
    }

    std::string problem;
    bool failedToRun = false;
    if (!database->CheckIntegrity(&problem, &failedToRun)) {
        if (failedToRun) return fail(database->Code(), problem);
        *reason = "failed the integrity check: " + problem;
        return Verdict::Unusable;
    }
    bool empty = false;
    if (!database->CheckShape(&empty, &problem, &failedToRun)) {
        if (failedToRun) return fail(database->Code(), problem);
        *reason = problem;
        return Verdict::Unusable;
    }
    // A plain rollback journal keeps the store to a single file between
    // writes; a file some tool left in WAL mode is switched back.
    if (!database->Exec("PRAGMA journal_mode = DELETE") ||
        (empty && !database->Exec(kCreateTable))) {
        return fail(database->Code(), database->Message());
    }

    if (!database->Prepare("INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, "
                           "value = excluded.value",
                           &database->upsert_) ||
        !database->Prepare("INSERT INTO preferences (key, kind, value) VALUES (?1, ?2, ?3) "
                           "ON CONFLICT (key) DO NOTHING",
                           &database->insertIfAbsent_) ||
        !database->Prepare("SELECT kind, value FROM preferences WHERE key = ?1",
                           &database->selectOne_) ||
        !database->Prepare("SELECT rowid, key, kind, value FROM preferences",
                           &database->selectAll_) ||
        !database->Prepare("DELETE FROM preferences", &database->deleteAll_)) {
        return fail(database->Code(), database->Message());
    }
    std::string error;
    std::vector<BadRow> bad;
    if (!database->LoadAll(entries, &bad, &error)) return fail(database->Code(), error);
    if (!bad.empty()) *repaired = database->ResetBadRows(path, bad);
    *out = std::move(database);
    return Verdict::Ready;
}

bool PreferenceStore::Database::Prepare(const char* sql, Statement* statement) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    return rc == SQLITE_OK;
}

bool PreferenceStore::Database::CheckIntegrity(std::string* problem, bool* failedToRun) {
    Statement check;
    if (!Prepare("PRAGMA quick_check", &check)) {
        *failedToRun = true;
        *problem = Message();
        return false;
    }
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) {
        *failedToRun = true;
        *problem = Message();
        return false;
    }
    // A sound file gives the single row "ok"; otherwise each row is a
    // problem. A row that breaks the table's checks is reported as such and
    // says nothing of the rest of the file.
    std::string report;
    bool damaged = false;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(check.get())) {
        const auto* text = sqlite3_column_text(check.get(), 0);
        const std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (line == "ok") return true;
        const bool rowOnly = line == "CHECK constraint failed in preferences" ||
                             line.rfind("NULL value in preferences.", 0) == 0;
        if (rowOnly) continue;
        damaged = true;
        if (report.size() < 200) report += (report.empty() ? "" : "; ") + line;
    }
    if (rc != SQLITE_DONE) {
        *failedToRun = true;
        *problem = Message();
        return false;
    }
    if (!damaged) return true;
    // The report spans lines; keep the log line a single line.
    *problem = report.substr(0, 200);
    std::replace(problem->begin(), problem->end(), '\n', ' ');
    return false;
}

bool PreferenceStore::Database::CheckShape(bool* empty, std::string* problem, bool* failedToRun) {
    // Objects named sqlite_* belong to SQLite itself (the key's index,
    // statistics a tool may have gathered).
    Statement list;
    if (!Prepare("SELECT type, name, sql FROM sqlite_schema "
                 "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                 &list)) {
        *failedToRun = true;
        *problem = Message();
        return false;
    }
    int count = 0;
    bool ours = false;
    std::string foreign;
    int rc;
    while ((rc = sqlite3_step(list.get())) == SQLITE_ROW) {
        ++count;
        const auto text = [&](int column) {
            const auto* t = sqlite3_column_text(list.get(), column);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        const bool named = text(0) == "table" && text(1) == "preferences";
        if (named && text(2) == kCreateTable) {
            ours = true;
        } else if (foreign.empty()) {
            foreign = named ? "a preferences table of another shape" : text(0) + " " + text(1);
        }
    }
    if (rc != SQLITE_DONE) {
        *failedToRun = true;
        *problem = Message();
        return false;
    }
    *empty = count == 0;
    if (*empty || (ours && count == 1)) return true;
    *problem = "it holds " + foreign + (ours ? " next to the preferences" : "");
    return false;
}

void PreferenceStore::Database::RollBackIfOpen() {
    if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK");
}

bool PreferenceStore::Database::Put(std::string_view key, const Value& value, bool onlyIfAbsent) {
    sqlite3_stmt* s = onlyIfAbsent ? insertIfAbsent_.get() : upsert_.get();
    StatementUse use(s);
    sqlite3_bind_text(s, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, TextData(text), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return sqlite3_step(s) == SQLITE_DONE;
}

bool PreferenceStore::Database::StoredInt(std::string_view key, int* value, bool* present) {
    *value = 0;
    if (present) *present = false;
    sqlite3_stmt* s = selectOne_.get();
    StatementUse use(s);
    sqlite3_bind_text(s, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        if (auto row = ReadRow(s, 0); row && std::holds_alternative<int>(*row)) {
            *value = std::get<int>(*row);
            if (present) *present = true;
        }
        return true;
    }
    return rc == SQLITE_DONE;
}

bool PreferenceStore::Database::Add(std::string_view key, int delta) {
    int base = 0;
    return StoredInt(key, &base) && Put(key, ClampedSum(base, delta));
}

bool PreferenceStore::Database::Raise(std::string_view key, int value) {
    // An absent key (or one of another type) takes the value.
    int stored = 0;
    bool present = false;
    if (!StoredInt(key, &stored, &present)) return false;
    return (present && stored >= value) || Put(key, value);
}

std::string PreferenceStore::Database::ResetBadRows(const std::string& path,
                                                    const std::vector<BadRow>& bad) {
    std::string named;
    for (const BadRow& row : bad)
        named += (named.empty() ? "" : ", ") + row.what;
    const std::string head = "preferences: " + path + " holds " + std::to_string(bad.size()) +
                             " row(s) that cannot be read: " + named;
    // The player's file, bad rows and all, is kept before a row goes.
    std::string aside;
    std::string error;
    if (!dbfile::CopyAside(path, &aside, &error)) {
        return head +
               "; they read as their defaults, and the file is left as it is (no copy: " + error +
               ")";
    }
    bool ok = Exec("BEGIN IMMEDIATE");
    Statement remove;
    ok = ok && Prepare("DELETE FROM preferences WHERE rowid = ?1", &remove);
    for (const BadRow& row : bad) {
        if (!ok) break;
        StatementUse use(remove.get());
        sqlite3_bind_int64(remove.get(), 1, row.rowid);
        ok = sqlite3_step(remove.get()) == SQLITE_DONE;
    }
    ok = ok && Exec("COMMIT");
    if (!ok) {
        const std::string why = Message();
        RollBackIfOpen();
        return head + "; they read as their defaults (cannot reset them in the file: " + why +
               "); kept a copy of the file as " + aside;
    }
    return head + "; reset them to their defaults and kept a copy of the file as " + aside;
}

bool PreferenceStore::Database::Commit(const std::vector<Group>& groups, std::string* error,
                                       std::string* key,
                                       std::vector<std::pair<Ticket, int>>* refused) {
    key->clear();
    refused->clear();
    // IMMEDIATE takes the write lock up front, so a busy file is found
    // before any statement runs.
    if (!Exec("BEGIN IMMEDIATE")) {
        *error = Message();
        return false;
    }
    for (const Group& group : groups) {
        // The conditions of a group first, against what the file holds
        // after the groups before it: a group that fails one is left out.
        int failed = -1;
        int condition = 0;
        for (const Group::Op& op : group.ops_) {
            if (op.kind != Group::Kind::AtLeast && op.kind != Group::Kind::Not) continue;
            int stored = 0;
            if (!StoredInt(op.key, &stored)) {
                *error = Message();
                *key = op.key;
                RollBackIfOpen();
                return false;
            }
            const int wanted = std::get<int>(op.value);
            const bool holds =
                op.kind == Group::Kind::AtLeast ? stored >= wanted : stored != wanted;
            if (!holds && failed < 0) failed = condition;
            ++condition;
        }
        if (failed >= 0 && group.ticket_ != 0) {
            refused->push_back({group.ticket_, failed});
            continue;
        }
        for (const Group::Op& op : group.ops_) {
            const auto* text = std::get_if<std::string>(&op.value);
            bool ok = true;
            if (op.key.size() > INT_MAX || (text && text->size() > INT_MAX)) {
                *error = "the entry is too long";
                ok = false;
            } else if (op.kind == Group::Kind::Set) {
                ok = Put(op.key, op.value, group.beforeRead_);
            } else if (op.kind == Group::Kind::Add) {
                ok = Add(op.key, std::get<int>(op.value));
            } else if (op.kind == Group::Kind::Raise) {
                ok = Raise(op.key, std::get<int>(op.value));
            } else if (op.kind == Group::Kind::DeleteAll) {
                StatementUse use(deleteAll_.get());
                ok = sqlite3_step(deleteAll_.get()) == SQLITE_DONE;
            }
            if (!ok) {
                if (error->empty()) *error = Message();
                *key = op.key;
                RollBackIfOpen();
                return false;
            }
        }
    }
    if (!Exec("COMMIT")) {
        *error = Message();
        RollBackIfOpen();
        return false;
    }
    return true;
}

bool PreferenceStore::Database::LoadAll(Entries* entries, std::vector<BadRow>* bad,
                                        std::string* error) {
    sqlite3_stmt* s = selectAll_.get();
    StatementUse use(s);
    Entries loaded;
    bad->clear();
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* key = sqlite3_column_text(s, 1);
        // A row whose value does not match its kind reads as absent.
        if (auto value = ReadRow(s, 2); key && value) {
            loaded.insert_or_assign(
                std::string(reinterpret_cast<const char*>(key),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 1))),
                std::move(*value));
        } else {
            bad->push_back({sqlite3_column_int64(s, 0), DescribeRow(s, 1)});
        }
    }
    if (rc != SQLITE_DONE) {
        *error = Message();
        return false;
    }
    *entries = std::move(loaded);
    return true;
}

// One attempt to open the file, moving a bad one aside and starting fresh.
// What happened is put in `notices` for the game's thread to log.
struct PreferenceStore::OpenAttempt {
    Verdict verdict = Verdict::Unavailable;
    std::string reason;
    std::unique_ptr<Database> database;
    Entries entries;
    std::vector<Notice> notices;

    static OpenAttempt Run(const std::string& path, int busyTimeoutMs) {
        OpenAttempt a;
        std::string repaired;
        a.verdict =
            Database::Open(path, busyTimeoutMs, &a.database, &a.entries, &a.reason, &repaired);
        if (!repaired.empty()) a.notices.push_back({LogLevel::Error, repaired});
        if (a.verdict == Verdict::Ready) {
            a.notices.push_back({LogLevel::Info, "preferences: opened " + path + " (" +
                                                     std::to_string(a.entries.size()) +
                                                     " entries)"});
        }
        if (a.verdict != Verdict::Unusable) return a;

        std::string aside;
        std::string moveError;
        if (!MoveAside(path, &aside, &moveError)) {
            a.notices.push_back({LogLevel::Error, "preferences: " + path + " is unusable (" +
                                                      a.reason + ") and cannot be moved aside (" +
                                                      moveError + ")" + kInMemory});
            a.verdict = Verdict::Unavailable;
            return a;
        }
        std::string freshReason;
        if (Database::Open(path, busyTimeoutMs, &a.database, &a.entries, &freshReason, &repaired) !=
            Verdict::Ready) {
            a.notices.push_back({LogLevel::Error, "preferences: moved the unusable " + path + " (" +
                                                      a.reason + ") to " + aside +
                                                      " but cannot start a fresh store there (" +
                                                      freshReason + ")" + kInMemory});
            a.verdict = Verdict::Unavailable;
            return a;
        }
        a.notices.push_back({LogLevel::Error, "preferences: " + path + " is unusable (" + a.reason +
                                                  "); moved it to " + aside +
                                                  " and started a fresh store"});
        a.verdict = Verdict::Ready;
        return a;
    }
};

// The thread that owns the file: it commits the queued groups, retries what
// the file refused, and opens a file that was busy at start. It never logs:
// lines are handed to the game's thread, which owns the log.
class PreferenceStore::Writer {
  public:
    using Clock = std::chrono::steady_clock;

    // `database` is null when the file did not answer at start: the thread
    // keeps trying to open it.
    Writer(std::string path, std::unique_ptr<Database> database)
        : path_(std::move(path)), database_(std::move(database)), open_(database_ != nullptr) {
        thread_ = std::thread([this] { Run(); });
    }

    ~Writer() { Stop(); }

    // Gives the queue a bounded time to reach the file, then stops the
    // thread. What could not be written stays queued, for UnsavedKeys.
    void Stop() {
        if (!thread_.joinable()) return;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            stopBy_ = Clock::now() + kQuitGrace;
            kick_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void Submit(Group group) {
        {
            std::lock_guard lock(mutex_);
            if (abandoned_ && group.ticket_ != 0) {
                outcomes_.push_back(
                    {group.ticket_, {Outcome::Kind::Failed, -1, "the file cannot be opened"}});
                news_.store(true, std::memory_order_release);
            } else if (!abandoned_ && !(queue_.size() > inFlight_ && Merge(queue_.back(), group))) {
                queue_.push_back(std::move(group));
            }
            kick_ = true;
        }
        wake_.notify_one();
    }

    bool Flush() {
        std::unique_lock lock(mutex_);
        // An attempt already under way may fail for a reason that is gone:
        // only one that starts from now on counts.
        const std::uint64_t mark = started_;
        kick_ = true;
        wake_.notify_one();
        progress_.wait(lock, [&] {
            return abandoned_ || (open_ && queue_.empty()) || (finished_ > mark && lastFailed_);
        });
        return open_ && queue_.empty();
    }

    bool HasNews() const { return news_.load(std::memory_order_acquire); }

    void TakeNews(std::vector<Notice>* notices, std::optional<Entries>* lateEntries,
                  std::vector<std::pair<Ticket, Outcome>>* outcomes) {
        std::lock_guard lock(mutex_);
        notices->swap(notices_);
        notices_.clear();
        lateEntries->swap(late_);
        late_.reset();
        outcomes->swap(outcomes_);
        outcomes_.clear();
        news_.store(false, std::memory_order_release);
    }

    std::size_t Pending() const {
        std::lock_guard lock(mutex_);
        std::size_t count = 0;
        for (const Group& group : queue_)
            count += group.ops_.size();
        return count;
    }

    // The keys still waiting, for the last line of the run.
    std::vector<std::string> UnsavedKeys() const {
        std::lock_guard lock(mutex_);
        std::set<std::string> keys;
        for (const Group& group : queue_) {
            for (const Group::Op& op : group.ops_)
                keys.insert(op.kind == Group::Kind::DeleteAll ? "(delete all)" : op.key);
        }
        return {keys.begin(), keys.end()};
    }

    std::string LastReason() const {
        std::lock_guard lock(mutex_);
        return lastReason_;
    }

  private:
    // Folds a single write into the queued one before it when both set (or
    // both add to) the same key, so a file refused for long keeps a short
    // queue. Only groups of one write merge: a group stays whole.
    static bool Merge(Group& last, const Group& next) {
        if (last.ops_.size() != 1 || next.ops_.size() != 1) return false;
        if (last.ticket_ != 0 || next.ticket_ != 0 || last.beforeRead_ != next.beforeRead_)
            return false;
        Group::Op& a = last.ops_.front();
        const Group::Op& b = next.ops_.front();
        if (a.kind != b.kind || a.key != b.key) return false;
        if (a.kind == Group::Kind::Set) {
            a.value = b.value;
            return true;
        }
        if (a.kind == Group::Kind::Add) {
            // Only additions of one sign fold: the count stops at 0 on the
            // way, so +100 after -300 is not the same as -200.
            const int x = std::get<int>(a.value);
            const int y = std::get<int>(b.value);
            const long long sum = static_cast<long long>(x) + y;
            if ((x < 0) != (y < 0) || sum < INT_MIN || sum > INT_MAX) return false;
            a.value = static_cast<int>(sum);
            return true;
        }
        if (a.kind == Group::Kind::Raise) {
            a.value = std::max(std::get<int>(a.value), std::get<int>(b.value));
            return true;
        }
        return a.kind == Group::Kind::DeleteAll;  // two deletes of everything
    }

    // Groups handed to Try are written once or not at all: the first
    // attempt that fails refuses them (the queued ones among the first
    // `count`), and they leave the queue.
    void FailTries(std::size_t count, const std::string& reason) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < queue_.size(); ++i) {
            if (i < count && queue_[i].ticket_ != 0) {
                outcomes_.push_back({queue_[i].ticket_, {Outcome::Kind::Failed, -1, reason}});
                news_.store(true, std::memory_order_release);
                continue;
            }
            if (kept != i) queue_[kept] = std::move(queue_[i]);
            ++kept;
        }
        queue_.resize(kept);
    }

    void Post(LogLevel level, std::string text) {
        notices_.push_back({level, std::move(text)});
        news_.store(true, std::memory_order_release);
    }

    void Run() {
        std::unique_lock lock(mutex_);
        auto nextTry = Clock::now();
        for (;;) {
            const bool work = !abandoned_ && (!open_ || !queue_.empty());
            if (stopping_ && (!work || Clock::now() >= stopBy_)) break;
            if (!work) {
                wake_.wait(lock);
                continue;
            }
            if (!kick_ && Clock::now() < nextTry) {
                wake_.wait_until(lock, stopping_ ? std::min(nextTry, stopBy_) : nextTry);
                continue;
            }
            kick_ = false;
            const std::uint64_t attempt = ++started_;
            const bool ok = open_ ? CommitQueue(lock) : OpenLate(lock);
            lastFailed_ = !ok;
            finished_ = attempt;
            nextTry = Clock::now() + (ok ? Clock::duration::zero() : kRetryInterval);
            progress_.notify_all();
        }
    }

    // Commits everything queued as one transaction. Called and returns with
    // the lock held; the lock is released while SQLite works.
    bool CommitQueue(std::unique_lock<std::mutex>& lock) {
        inFlight_ = queue_.size();
        const std::vector<Group> batch(queue_.begin(), queue_.begin() + inFlight_);
        lock.unlock();
        std::string error;
        std::string key;
        std::vector<std::pair<Ticket, int>> refused;
        const bool ok = database_->Commit(batch, &error, &key, &refused);
        lock.lock();
        if (ok) {
            for (const Group& group : batch) {
                if (group.ticket_ == 0) continue;
                Outcome outcome{Outcome::Kind::Written, -1, {}};
                for (const auto& [ticket, condition] : refused) {
                    if (ticket == group.ticket_) outcome = {Outcome::Kind::Refused, condition, {}};
                }
                outcomes_.push_back({group.ticket_, outcome});
                news_.store(true, std::memory_order_release);
            }
            queue_.erase(queue_.begin(), queue_.begin() + inFlight_);
            if (!warned_.empty()) {
                Post(LogLevel::Info, "preferences: saved the waiting changes to " + path_);
                warned_.clear();
            }
        } else {
            lastReason_ = error;
            Warn(batch, error);
            FailTries(inFlight_, error);
        }
        inFlight_ = 0;
        return ok;
    }

    // One warning per key and reason, however many retries follow. Every
    // key of the refused transaction is named: none of them reached the file.
    void Warn(const std::vector<Group>& batch, const std::string& error) {
        std::vector<std::string> keys;
        for (const Group& group : batch) {
            if (group.ticket_ != 0) continue;  // refused, not kept: its caller says so
            for (const Group::Op& op : group.ops_)
                keys.push_back(op.kind == Group::Kind::DeleteAll ? "(delete all)" : op.key);
        }
        std::string named;
        for (const std::string& k : keys) {
            if (!warned_.insert(k + '\n' + error).second) continue;
            named += (named.empty() ? "'" : ", '") + k + "'";
        }
        if (named.empty()) return;
        Post(LogLevel::Warning, "preferences: cannot save " + named + " to " + path_ + " yet (" +
                                    error + "); keeping it and trying again");
    }

    bool OpenLate(std::unique_lock<std::mutex>& lock) {
        lock.unlock();
        OpenAttempt attempt = OpenAttempt::Run(path_, kWriterBusyTimeoutMs);
        lock.lock();
        for (Notice& notice : attempt.notices)
            Post(notice.level, std::move(notice.text));
        if (attempt.verdict == Verdict::Ready) {
            database_ = std::move(attempt.database);
            open_ = true;
            Post(LogLevel::Info,
                 "preferences: " + path_ + " answered; merged the changes made meanwhile");
            late_ = std::move(attempt.entries);
            return true;
        }
        lastReason_ = attempt.reason;
        FailTries(queue_.size(), attempt.reason);
        if (attempt.verdict == Verdict::Unavailable) {
            Post(LogLevel::Error,
                 "preferences: cannot open " + path_ + " (" + attempt.reason + ")" + kInMemory);
            abandoned_ = true;
            queue_.clear();
        }
        return false;
    }

    const std::string path_;
    std::unique_ptr<Database> database_;  // used by the thread only

    mutable std::mutex mutex_;
    std::condition_variable wake_;      // the thread waits for work
    std::condition_variable progress_;  // Flush waits for an attempt
    std::deque<Group> queue_;
    std::size_t inFlight_ = 0;  // queued groups the thread is committing
    bool open_;
    bool abandoned_ = false;  // the file turned out unusable: memory only
    bool kick_ = false;       // try now instead of waiting for the timer
    bool stopping_ = false;
    Clock::time_point stopBy_;
    std::uint64_t started_ = 0;   // attempts begun
    std::uint64_t finished_ = 0;  // the number of the last attempt that ended
    bool lastFailed_ = false;
    std::string lastReason_;
    std::set<std::string> warned_;
    std::vector<Notice> notices_;
    std::optional<Entries> late_;
    std::vector<std::pair<Ticket, Outcome>> outcomes_;
    std::atomic<bool> news_{false};
    std::thread thread_;
};

// ---- Group ----

PreferenceStore::Group& PreferenceStore::Group::SetInt(std::string_view key, int value) {
    ops_.push_back({Kind::Set, std::string(key), value});
    return *this;
}
PreferenceStore::Group& PreferenceStore::Group::SetFloat(std::string_view key, float value) {
    ops_.push_back({Kind::Set, std::string(key), value});
    return *this;
}
PreferenceStore::Group& PreferenceStore::Group::SetString(std::string_view key,
                                                          std::string_view value) {
    ops_.push_back({Kind::Set, std::string(key), std::string(value)});
    return *this;
}
PreferenceStore::Group& PreferenceStore::Group::AddInt(std::string_view key, int delta) {
    ops_.push_back({Kind::Add, std::string(key), delta});
    return *this;
}
PreferenceStore::Group& PreferenceStore::Group::RaiseInt(std::string_view key, int value) {
    ops_.push_back({Kind::Raise, std::string(key), value});
    return *this;
}
PreferenceStore::Group& PreferenceStore::Group::RequireAtLeast(std::string_view key, int minimum) {
    ops_.push_back({Kind::AtLeast, std::string(key), minimum});
    return *this;
}
PreferenceStore::Group& PreferenceStore::Group::RequireNot(std::string_view key, int value) {
    ops_.push_back({Kind::Not, std::string(key), value});
    return *this;
}

// ---- The store ----

PreferenceStore::PreferenceStore(std::string path, Entries entries, std::unique_ptr<Writer> writer)
    : path_(std::move(path)), entries_(std::move(entries)), writer_(std::move(writer)) {}

PreferenceStore::~PreferenceStore() {
    if (!writer_) return;
    writer_->Stop();
    Poll();
    if (const auto keys = writer_->UnsavedKeys(); !keys.empty()) {
        std::string named;
        for (const std::string& key : keys)
            named += (named.empty() ? "'" : ", '") + key + "'";
        Log::Error("preferences: the changes to " + named + " never reached " + path_ + " (" +
                   writer_->LastReason() + "); they are lost");
    }
}

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore({}, {}, nullptr));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    OpenAttempt attempt = OpenAttempt::Run(path, kStartBusyTimeoutMs);
    for (const Notice& notice : attempt.notices)
        Log::Write(notice.level, notice.text);
    switch (attempt.verdict) {
        case Verdict::Ready:
            return std::unique_ptr<PreferenceStore>(
                new PreferenceStore(path, std::move(attempt.entries),
                                    std::make_unique<Writer>(path, std::move(attempt.database))));
        case Verdict::Busy: {
            Log::Warning("preferences: " + path + " is busy (" + attempt.reason +
                         "); keeping changes in memory and opening it when it answers");
            auto store = std::unique_ptr<PreferenceStore>(
                new PreferenceStore(path, {}, std::make_unique<Writer>(path, nullptr)));
            store->merged_ = false;
            return store;
        }
        default: {
            if (attempt.notices.empty()) {
                Log::Error("preferences: cannot open " + path + " (" + attempt.reason +
                           "); leaving it untouched" + kInMemory);
            }
            auto store = OpenInMemory();
            store->noFile_ = "cannot open " + path + " (" + attempt.reason + ")";
            return store;
        }
    }
}

void PreferenceStore::Poll() const {
    if (!writer_ || !writer_->HasNews()) return;
    std::vector<Notice> notices;
    std::optional<Entries> late;
    std::vector<std::pair<Ticket, Outcome>> outcomes;
    writer_->TakeNews(&notices, &late, &outcomes);
    for (const Notice& notice : notices)
        Log::Write(notice.level, notice.text);
    if (late) {
        // The file's values, then every change of the run in its order, as
        // the writer applied them to the file: an addition adds to the
        // stored value, and a set only fills a key the file did not hold.
        entries_ = std::move(*late);
        for (const Group& group : unmerged_)
            ApplyTo(entries_, group, group.beforeRead_);
        unmerged_.clear();
        merged_ = true;
    }
    TakeOutcomes(std::move(outcomes));
}

void PreferenceStore::TakeOutcomes(std::vector<std::pair<Ticket, Outcome>> outcomes) const {
    for (auto& [ticket, outcome] : outcomes) {
        const auto it = trying_.find(ticket);
        // Written groups were written after the file's values arrived.
        if (it != trying_.end() && outcome.kind == Outcome::Kind::Written)
            ApplyTo(entries_, it->second, false);
        if (it != trying_.end()) trying_.erase(it);
        outcomes_[ticket] = std::move(outcome);
    }
}

PreferenceStore::Ticket PreferenceStore::Try(Group group) {
    Poll();
    const Ticket ticket = ++lastTicket_;
    group.ticket_ = ticket;
    if (!writer_) {
        // No file behind the store: one that could not be opened takes
        // nothing that must last; one meant for memory checks here.
        Outcome outcome{Outcome::Kind::Failed, -1, noFile_};
        if (noFile_.empty()) {
            const int failed = FailedCondition(entries_, group);
            outcome = failed >= 0 ? Outcome{Outcome::Kind::Refused, failed, {}}
                                  : Outcome{Outcome::Kind::Written, -1, {}};
            if (failed < 0) ApplyTo(entries_, group, false);
        }
        outcomes_[ticket] = outcome;
        return ticket;
    }
    trying_.emplace(ticket, group);
    writer_->Submit(std::move(group));
    return ticket;
}

std::optional<PreferenceStore::Outcome> PreferenceStore::TakeOutcome(Ticket ticket) {
    Poll();
    const auto it = outcomes_.find(ticket);
    if (it == outcomes_.end()) return std::nullopt;
    Outcome outcome = std::move(it->second);
    outcomes_.erase(it);
    return outcome;
}

int PreferenceStore::FailedCondition(const Entries& entries, const Group& group) {
    int condition = 0;
    for (const Group::Op& op : group.ops_) {
        if (op.kind != Group::Kind::AtLeast && op.kind != Group::Kind::Not) continue;
        const auto it = entries.find(op.key);
        const int* stored = it == entries.end() ? nullptr : std::get_if<int>(&it->second);
        const int value = stored ? *stored : 0;
        const int wanted = std::get<int>(op.value);
        if (op.kind == Group::Kind::AtLeast ? value < wanted : value == wanted) return condition;
        ++condition;
    }
    return -1;
}

bool PreferenceStore::Flush() {
    Poll();
    const bool done = writer_ && writer_->Flush();
    Poll();
    return done;
}

std::size_t PreferenceStore::PendingWrites() const {
    return writer_ ? writer_->Pending() : 0;
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    Poll();
    const auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

int PreferenceStore::GetInt(std::string_view key, int defaultValue) const {
    const Value* value = Find(key);
    const int* i = value ? std::get_if<int>(value) : nullptr;
    return i ? *i : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    const Value* value = Find(key);
    const float* f = value ? std::get_if<float>(value) : nullptr;
    return f ? *f : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = Find(key);
    const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
    return s ? *s : std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::ApplyTo(Entries& entries, const Group& group, bool beforeRead) {
    for (const Group::Op& op : group.ops_) {
        switch (op.kind) {
            case Group::Kind::Set:
                if (beforeRead) {
                    entries.try_emplace(op.key, op.value);
                } else {
                    entries.insert_or_assign(op.key, op.value);
                }
                break;
            case Group::Kind::Raise: {
                const auto it = entries.find(op.key);
                const int* stored = it == entries.end() ? nullptr : std::get_if<int>(&it->second);
                if (!stored || *stored < std::get<int>(op.value))
                    entries.insert_or_assign(op.key, op.value);
                break;
            }
            case Group::Kind::AtLeast:
            case Group::Kind::Not:
                break;
            case Group::Kind::Add: {
                const auto it = entries.find(op.key);
                const int* base = it == entries.end() ? nullptr : std::get_if<int>(&it->second);
                entries.insert_or_assign(op.key,
                                         ClampedSum(base ? *base : 0, std::get<int>(op.value)));
                break;
            }
            case Group::Kind::DeleteAll:
                entries.clear();
                break;
        }
    }
}

void PreferenceStore::Submit(Group group) {
    Poll();
    // The session sees its own writes at once, also before the file's
    // values arrive.
    ApplyTo(entries_, group, false);
    if (!writer_) return;
    if (!merged_) {
        group.beforeRead_ = true;
        unmerged_.push_back(group);
    }
    writer_->Submit(std::move(group));
}

namespace {

// Whether a set would leave the entry as it is; floats compare by bit
// pattern so a NaN or -0 rewrite is not lost.
bool SameEntry(const std::variant<int, float, std::string>* old,
               const std::variant<int, float, std::string>& value) {
    if (!old || old->index() != value.index()) return false;
    if (const float* f = std::get_if<float>(old)) {
        return std::bit_cast<std::uint32_t>(*f) ==
               std::bit_cast<std::uint32_t>(std::get<float>(value));
    }
    return *old == value;
}

}  // namespace

void PreferenceStore::SetInt(std::string_view key, int value) {
    if (SameEntry(Find(key), Value(value))) return;
    Submit(std::move(Group().SetInt(key, value)));
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (SameEntry(Find(key), Value(value))) return;
    Submit(std::move(Group().SetFloat(key, value)));
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    if (SameEntry(Find(key), Value(std::string(value)))) return;
    Submit(std::move(Group().SetString(key, value)));
}
void PreferenceStore::AddInt(std::string_view key, int delta) {
    Submit(std::move(Group().AddInt(key, delta)));
}
void PreferenceStore::Apply(const Group& group) {
    if (!group.empty()) Submit(group);
}
void PreferenceStore::DeleteAll() {
    Group group;
    group.ops_.push_back({Group::Kind::DeleteAll, {}, 0});
    Submit(std::move(group));
}

}  // namespace pw
