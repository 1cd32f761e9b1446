#include "platform/storage/preference_store.hpp"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>

#include "platform/device/log.hpp"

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
// looking at the file) before it fails.
constexpr int kBusyTimeoutMs = 250;

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Resets a statement and drops its bindings at the end of a scope, so no
// statement keeps a read lock or points at a caller's string afterwards.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    sqlite3_stmt* statement_;
};

// What an attempt to open the file says about it.
enum class Verdict {
    Ready,        // open, checked and loaded
    Unusable,     // the file itself is bad: move it aside
    Unavailable,  // the file may be fine but cannot be used now: leave it alone
};

// Failures that say nothing about the file's content.
bool IsTransient(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
        case SQLITE_FULL:
        case SQLITE_READONLY:
            return true;
        default:
            return false;
    }
}

std::string ErrnoText(int code) {
    return std::system_category().message(code);
}

bool PathTaken(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The first bytes of every SQLite database file.
constexpr char kSqliteHeader[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                    'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The first bytes of the file at `path` (fewer when it is shorter); false
// with errno set when it cannot be read.
bool ReadHeader(const std::string& path, std::string* header) {
    std::FILE* raw = std::fopen(path.c_str(), "rb");
    if (!raw) return false;
    const std::unique_ptr<std::FILE, FileCloser> file(raw);
    char bytes[sizeof kSqliteHeader];
    const std::size_t n = std::fread(bytes, 1, sizeof bytes, file.get());
    if (n < sizeof bytes && std::ferror(file.get())) return false;
    header->assign(bytes, n);
    return true;
}

// SQLite reads a text or blob as null when it is empty; bind "" instead.
const char* TextData(std::string_view text) {
    return text.data() ? text.data() : "";
}

// Renames the file at `path`, and any journal SQLite left next to it, to the
// first free `path.corrupt-N`. A journal left behind would be played back
// into the fresh store, so it moves with the file.
bool MoveAside(const std::string& path, std::string* aside, std::string* error) {
    static constexpr const char* kCompanions[] = {"-journal", "-wal", "-shm"};
    for (int n = 1; n <= 1000; ++n) {
        const std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool taken = PathTaken(candidate);
        for (const char* suffix : kCompanions)
            taken = taken || PathTaken(candidate + suffix);
        if (taken) continue;
        if (std::rename(path.c_str(), candidate.c_str()) != 0) {
            *error = ErrnoText(errno);
            return false;
        }
        *aside = candidate;
        for (const char* suffix : kCompanions) {
            const std::string companion = path + suffix;
            if (!PathTaken(companion)) continue;
            if (std::rename(companion.c_str(), (candidate + suffix).c_str()) != 0) {
                *error = "moved the file but not " + companion + ": " + ErrnoText(errno);
                return false;
            }
        }
        return true;
    }
    *error = "every name up to " + path + ".corrupt-1000 is taken";
    return false;
}

}  // namespace

// The SQLite side of the store: the connection and its prepared statements.
class PreferenceStore::Database {
  public:
    // Opens the file at `path` (creating it when missing), checks it and
    // loads its entries. On failure `*reason` says why.
    static Verdict Open(const std::string& path, std::unique_ptr<Database>* out, Entries* entries,
                        std::string* reason);

    bool Put(std::string_view key, const Value& value, std::string* error);
    bool Clear(std::string* error);
    // The entry for `key` as the file has it (nullopt when absent).
    bool Load(std::string_view key, std::optional<Value>* value, std::string* error);
    bool LoadAll(Entries* entries, std::string* error);

  private:
    bool Prepare(const char* sql, Statement* statement);
    bool Exec(const char* sql) {
        return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    std::string Message() const { return sqlite3_errmsg(db_.get()); }
    int Code() const { return sqlite3_errcode(db_.get()); }
    bool CheckIntegrity(std::string* problem, bool* failedToRun);
    // Whether the file holds nothing but the store's table; `*empty` when it
    // holds no table at all.
    bool CheckShape(bool* empty, std::string* problem, bool* failedToRun);
    // After a failed write, ends any transaction SQLite left open.
    void RollBackIfOpen();

    // Declared first so it is closed after the statements are finalized.
    DatabaseHandle db_;
    Statement upsert_;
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

}  // namespace

Verdict PreferenceStore::Database::Open(const std::string& path, std::unique_ptr<Database>* out,
                                        Entries* entries, std::string* reason) {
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
        std::string header;
        if (!ReadHeader(path, &header)) {
            *reason = "cannot read it: " + ErrnoText(errno);
            return Verdict::Unusable;
        }
        if (header != std::string_view(kSqliteHeader, sizeof kSqliteHeader)) {
            *reason = "not an SQLite database";
            return Verdict::Unusable;
        }
    }
    // Failures of a file that was there say it is unreadable or not a store,
    // unless they are transient; a file that was not there has nothing to
    // move aside.
    const auto fail = [&](int rc, std::string message) {
        *reason = std::move(message);
        return existed && !IsTransient(rc) ? Verdict::Unusable : Verdict::Unavailable;
    };

    auto database = std::make_unique<Database>();
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    database->db_.reset(raw);
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc);
        if (const int code = raw ? sqlite3_system_errno(raw) : 0; code != 0) {
            message += ": " + ErrnoText(code);
        }
        return fail(rc, message);
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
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
        !database->Prepare("SELECT kind, value FROM preferences WHERE key = ?1",
                           &database->selectOne_) ||
        !database->Prepare("SELECT key, kind, value FROM preferences", &database->selectAll_) ||
        !database->Prepare("DELETE FROM preferences", &database->deleteAll_)) {
        return fail(database->Code(), database->Message());
    }
    std::string error;
    if (!database->LoadAll(entries, &error)) return fail(database->Code(), error);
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
    // A sound file gives the single row "ok"; otherwise each row is a problem.
    const auto* first = sqlite3_column_text(check.get(), 0);
    const std::string result = first ? reinterpret_cast<const char*>(first) : "";
    if (result == "ok") return true;
    // The report spans lines; keep the log line a single line.
    *problem = result.substr(0, 200);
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

bool PreferenceStore::Database::Put(std::string_view key, const Value& value, std::string* error) {
    const auto* text = std::get_if<std::string>(&value);
    if (key.size() > INT_MAX || (text && text->size() > INT_MAX)) {
        *error = "the entry is too long";
        return false;
    }
    sqlite3_stmt* s = upsert_.get();
    StatementUse use(s);
    sqlite3_bind_text(s, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_text(s, 2, "int", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(s, 2, "float", -1, SQLITE_STATIC);
        sqlite3_bind_int64(s, 3, std::bit_cast<std::uint32_t>(*f));
    } else {
        sqlite3_bind_text(s, 2, "string", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 3, TextData(*text), static_cast<int>(text->size()), SQLITE_STATIC);
    }
    if (sqlite3_step(s) == SQLITE_DONE) return true;
    *error = Message();
    RollBackIfOpen();
    return false;
}

bool PreferenceStore::Database::Clear(std::string* error) {
    StatementUse use(deleteAll_.get());
    if (sqlite3_step(deleteAll_.get()) == SQLITE_DONE) return true;
    *error = Message();
    RollBackIfOpen();
    return false;
}

bool PreferenceStore::Database::Load(std::string_view key, std::optional<Value>* value,
                                     std::string* error) {
    sqlite3_stmt* s = selectOne_.get();
    StatementUse use(s);
    sqlite3_bind_text(s, 1, TextData(key), static_cast<int>(key.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        *value = ReadRow(s, 0);
        return true;
    }
    if (rc == SQLITE_DONE) {
        value->reset();
        return true;
    }
    *error = Message();
    return false;
}

bool PreferenceStore::Database::LoadAll(Entries* entries, std::string* error) {
    sqlite3_stmt* s = selectAll_.get();
    StatementUse use(s);
    Entries loaded;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* key = sqlite3_column_text(s, 0);
        // A row whose value does not match its kind reads as absent.
        if (auto value = ReadRow(s, 1); key && value) {
            loaded.insert_or_assign(
                std::string(reinterpret_cast<const char*>(key),
                            static_cast<std::size_t>(sqlite3_column_bytes(s, 0))),
                std::move(*value));
        }
    }
    if (rc != SQLITE_DONE) {
        *error = Message();
        return false;
    }
    *entries = std::move(loaded);
    return true;
}

PreferenceStore::PreferenceStore(std::string path, std::unique_ptr<Database> database,
                                 Entries entries)
    : path_(std::move(path)), database_(std::move(database)), entries_(std::move(entries)) {}

PreferenceStore::~PreferenceStore() = default;

std::unique_ptr<PreferenceStore> PreferenceStore::OpenInMemory() {
    return std::unique_ptr<PreferenceStore>(new PreferenceStore({}, nullptr, {}));
}

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path) {
    const std::string inMemory = "; keeping preferences in memory for this run";
    std::unique_ptr<Database> database;
    Entries entries;
    std::string reason;
    const Verdict verdict = Database::Open(path, &database, &entries, &reason);
    if (verdict == Verdict::Ready) {
        Log::Info("preferences: opened " + path + " (" + std::to_string(entries.size()) +
                  " entries)");
        return std::unique_ptr<PreferenceStore>(
            new PreferenceStore(path, std::move(database), std::move(entries)));
    }
    if (verdict == Verdict::Unavailable) {
        Log::Error("preferences: cannot open " + path + " (" + reason + ")" + inMemory);
        return OpenInMemory();
    }

    std::string aside;
    std::string moveError;
    if (!MoveAside(path, &aside, &moveError)) {
        Log::Error("preferences: " + path + " is unusable (" + reason +
                   ") and cannot be moved aside (" + moveError + ")" + inMemory);
        return OpenInMemory();
    }
    std::string freshReason;
    if (Database::Open(path, &database, &entries, &freshReason) != Verdict::Ready) {
        Log::Error("preferences: moved the unusable " + path + " (" + reason + ") to " + aside +
                   " but cannot start a fresh store there (" + freshReason + ")" + inMemory);
        return OpenInMemory();
    }
    Log::Error("preferences: " + path + " is unusable (" + reason + "); moved it to " + aside +
               " and started a fresh store");
    return std::unique_ptr<PreferenceStore>(
        new PreferenceStore(path, std::move(database), std::move(entries)));
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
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

void PreferenceStore::SetInt(std::string_view key, int value) {
    Write(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Write(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void PreferenceStore::Write(std::string_view key, Value value) {
    // Rewriting what the file already holds costs a disk flush for nothing;
    // floats compare by bit pattern so a NaN or -0 rewrite is caught too.
    if (const Value* old = Find(key); old && old->index() == value.index()) {
        const float* oldFloat = std::get_if<float>(old);
        const float* newFloat = std::get_if<float>(&value);
        if (oldFloat
                ? std::bit_cast<std::uint32_t>(*oldFloat) == std::bit_cast<std::uint32_t>(*newFloat)
                : *old == value) {
            return;
        }
    }
    if (database_) {
        std::string error;
        if (!database_->Put(key, value, &error)) {
            Log::Error("preferences: cannot save '" + std::string(key) + "' to " + path_ + ": " +
                       error);
            // The failed transaction was rolled back; read the entry back so
            // memory holds what the file holds.
            std::optional<Value> onDisk;
            if (database_->Load(key, &onDisk, &error)) {
                if (onDisk) {
                    entries_.insert_or_assign(std::string(key), std::move(*onDisk));
                } else if (const auto it = entries_.find(key); it != entries_.end()) {
                    entries_.erase(it);
                }
            }
            return;
        }
    }
    entries_.insert_or_assign(std::string(key), std::move(value));
}

void PreferenceStore::DeleteAll() {
    if (database_) {
        std::string error;
        if (!database_->Clear(&error)) {
            Log::Error("preferences: cannot delete the entries of " + path_ + ": " + error);
            database_->LoadAll(&entries_, &error);
            return;
        }
    }
    entries_.clear();
}

}  // namespace pw
