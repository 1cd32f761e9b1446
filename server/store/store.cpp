/*
 * Runs the service's database work over a small pool of PostgreSQL connections. Each Store method
 * passes a lambda to InTransaction, which leases a connection, opens a transaction, runs the
 * lambda, commits and gives the connection back. Apart from the start-up check and the migrations,
 * calls use named statements prepared on first lease, so Migrate must have created the tables
 * before them. Best scores and progress are merged inside SQL rather than read and written back,
 * and submissions wait as pending rows until VerifyNext judges them.
 */
#include "server/store/store.hpp"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <pqxx/pqxx>
#include <utility>

#include "server/store/migrations.hpp"

namespace pw::server {

namespace {

// Every statement the server runs with data in it, prepared on each
// connection as it opens.
struct Statement {
    const char* name;
    const char* sql;
};

// Methods find these by name and read the columns by position, so a changed SELECT list needs the
// matching method changed too. In both upserts a lower or equal value leaves the stored row's time
// alone. As "top" puts the earlier of two equal scores first, a player who repeats a best score
// keeps the place it earned.
const Statement kStatements[] = {
    {"create_player", "INSERT INTO players (name) VALUES ($1) RETURNING id"},
    {"create_token", "INSERT INTO tokens (hash, player_id) VALUES (decode($1, 'hex'), $2)"},
    {"token_player",
     "SELECT player_id, encode(hash, 'hex') FROM tokens WHERE hash = decode($1, 'hex')"},
    // One statement, so two racing submissions keep the higher score: the
    // conflict's row is locked and the SET sees its stored values.
    {"upsert_entry",
     "INSERT INTO board_entries (leaderboard, player_id, score, submission_id) "
     "VALUES ($1, $2, $3, $4) "
     "ON CONFLICT (leaderboard, player_id) DO UPDATE SET "
     "score = GREATEST(board_entries.score, EXCLUDED.score), "
     "submission_id = CASE WHEN EXCLUDED.score > board_entries.score "
     "THEN EXCLUDED.submission_id ELSE board_entries.submission_id END, "
     "updated_at = CASE WHEN EXCLUDED.score > board_entries.score "
     "THEN EXCLUDED.updated_at ELSE board_entries.updated_at END "
     "RETURNING score"},
    {"queue_submission",
     "INSERT INTO submissions (player_id, leaderboard, score, replay) VALUES ($1, $2, $3, $4) "
     "RETURNING id"},
    {"find_submission",
     "SELECT id, player_id, leaderboard, score, state, reason FROM submissions WHERE id = $1"},
    {"accepted_replay", "SELECT replay FROM submissions WHERE id = $1 AND state = 'accepted'"},
    {"top",
     "SELECT e.player_id, p.name, e.score, "
     "to_char(e.updated_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'), e.submission_id "
     "FROM board_entries e JOIN players p ON p.id = e.player_id WHERE e.leaderboard = $1 "
     "ORDER BY e.score DESC, e.updated_at, e.player_id LIMIT $2"},
    {"rank_of",
     "SELECT e.score, e.submission_id, 1 + (SELECT count(*) FROM board_entries o "
     "WHERE o.leaderboard = e.leaderboard AND o.score > e.score) "
     "FROM board_entries e WHERE e.leaderboard = $1 AND e.player_id = $2"},
    {"upsert_achievement",
     "INSERT INTO achievements (player_id, achievement, progress) VALUES ($1, $2, $3) "
     "ON CONFLICT (player_id, achievement) DO UPDATE SET "
     "progress = GREATEST(achievements.progress, EXCLUDED.progress), "
     "updated_at = CASE WHEN EXCLUDED.progress > achievements.progress "
     "THEN EXCLUDED.updated_at ELSE achievements.updated_at END "
     "RETURNING progress"},
    {"achievements",
     "SELECT achievement, progress, "
     "to_char(updated_at AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"') "
     "FROM achievements WHERE player_id = $1 ORDER BY achievement"},
    // The oldest pending run that no other worker has taken; the row stays
    // locked (and skipped by the others) until this transaction ends.
    {"take_job",
     "SELECT id, player_id, leaderboard, score, replay FROM submissions "
     "WHERE state = 'pending' ORDER BY id LIMIT 1 FOR UPDATE SKIP LOCKED"},
    {"finish_job",
     "UPDATE submissions SET state = $2, reason = $3, verified_at = now() WHERE id = $1"},
    {"schema_version", "SELECT coalesce(max(version), 0) FROM schema_version"},
};

// Writes two lower-case digits per byte, high half first, so 0x3f becomes "3f": the form that
// decode(..., 'hex') in the statements reads.
std::string Hex(const TokenHash& hash) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t b : hash) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0xf];
    }
    return text;
}

// Expects lower-case hex as PostgreSQL's encode writes it: 64 digits for the 32 bytes that the
// tokens table requires. "3f" gives 3 << 4 | 15 = 63. Only the length is checked, so pass it
// nothing but the database's own output.
std::optional<TokenHash> FromHex(const std::string& text) {
    if (text.size() != 64) return std::nullopt;
    TokenHash hash{};
    for (std::size_t i = 0; i < hash.size(); ++i) {
        const auto digit = [](char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; };
        hash[i] = static_cast<std::uint8_t>(digit(text[2 * i]) << 4 | digit(text[2 * i + 1]));
    }
    return hash;
}

// A board entry has no submission when its score was merely reported, or when the submission's row
// has been deleted.
std::optional<std::int64_t> OptionalId(const pqxx::field& field) {
    if (field.is_null()) return std::nullopt;
    return field.as<std::int64_t>();
}

}  // namespace

// A few connections shared by the server's threads: each call leases one
// for its transaction. A connection that broke is dropped, and the next
// lease opens a new one.
class ConnectionPool {
  public:
    struct Connection {
        explicit Connection(const std::string& address) : link(address) {}
        pqxx::connection link;
        // Stays with the connection through the pool, so a reused connection is not prepared
        // twice, which PostgreSQL would refuse for the same names.
        bool prepared = false;
    };

    ConnectionPool(std::string address, int size) : address_(std::move(address)), size_(size) {}

    // Hands out an idle connection, or opens one while fewer than size_ exist; otherwise it waits,
    // with no time limit, for Release or Forget. A thread that asks for a second connection while
    // holding one can therefore block for good when the pool is used up.
    std::unique_ptr<Connection> Acquire() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
        if (!idle_.empty()) {
            auto connection = std::move(idle_.back());
            idle_.pop_back();
            return connection;
        }
        // Claims the place before unlocking, so threads that connect at the same time cannot
        // together exceed size_.
        ++open_;
        // Connecting may take long; other threads can take and return connections meanwhile.
        lock.unlock();
        try {
            return std::make_unique<Connection>(address_);
        } catch (const std::exception& e) {
            // Gives the claimed place back. Otherwise each failed connect would shrink the pool by
            // one, until every caller waited for ever.
            Forget();
            throw StoreError(std::string("cannot connect to the database: ") + e.what());
        }
    }

    // The connection stays counted in open_ while it is idle. One connection serves one waiter, so
    // one is woken.
    void Release(std::unique_ptr<Connection> connection) {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
        changed_.notify_one();
    }

    // Uncounts a connection that will not come back, which lets a waiter open a new one in its
    // place.
    void Forget() {
        std::lock_guard lock(mutex_);
        --open_;
        changed_.notify_one();
    }

  private:
    std::string address_;
    int size_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    // Connections idle, leased or being opened; guarded by mutex_, like idle_.
    int open_ = 0;
};

namespace {

// A connection leased for one call, with the server's statements prepared
// (once per connection, after the schema is there).
class Lease {
  public:
    // Pass `prepare` as false for work that may run before the tables exist, since preparing a
    // statement fails when its table is absent.
    explicit Lease(ConnectionPool& pool, bool prepare = true)
        : pool_(pool), connection_(pool.Acquire()) {
        if (prepare && !connection_->prepared) {
            try {
                for (const Statement& statement : kStatements)
                    connection_->link.prepare(statement.name, statement.sql);
                connection_->prepared = true;
            } catch (...) {
                broken_ = true;
                throw;
            }
        }
    }
    // Returns the connection for reuse only when nothing marked it broken and the link is still
    // open; otherwise its place in the pool is freed.
    ~Lease() {
        if (!broken_ && connection_->link.is_open())
            pool_.Release(std::move(connection_));
        else
            pool_.Forget();
    }
    // A copy would hand the same connection back twice.
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

    pqxx::connection& link() { return connection_->link; }
    void MarkBroken() { broken_ = true; }

  private:
    ConnectionPool& pool_;
    std::unique_ptr<ConnectionPool::Connection> connection_;
    bool broken_ = false;
};

// Runs `body` in a transaction on a leased connection; the database's
// errors become StoreError, and a connection that failed is not reused.
template <typename Body>
auto InTransaction(ConnectionPool& pool, Body&& body, bool prepare = true) {
    try {
        Lease lease(pool, prepare);
        // This inner block sits inside the lease's lifetime, so the handler can still mark the
        // connection. Other errors leave it unmarked: after a failed statement and its rollback, a
        // connection can serve the next call.
        try {
            pqxx::work work(lease.link());
            auto result = body(work);
            work.commit();
            return result;
        } catch (const pqxx::broken_connection&) {
            lease.MarkBroken();
            throw;
        }
    } catch (const StoreError&) {
        // Passed on as it is, so that the message does not gain a second prefix from the handler
        // below.
        throw;
    } catch (const std::exception& e) {
        throw StoreError(std::string("database: ") + e.what());
    }
}

}  // namespace

// Raises the pool's size to at least 1, because with 0 the first Acquire would wait for ever. The
// trial query runs unprepared, as a new database has no tables yet.
Store::Store(std::string connection, int connections)
    : pool_(std::make_unique<ConnectionPool>(std::move(connection),
                                             connections < 1 ? 1 : connections)) {
    // Fail at start, not at the first request, when the database is away.
    InTransaction(
        *pool_, [](pqxx::work& work) { return work.exec("SELECT 1").size(); }, false);
}

// Defined here, where ConnectionPool is a complete type, as the unique_ptr needs in order to
// delete it.
Store::~Store() = default;

// Brings the schema up to date and returns how many migrations ran, 0 when it was current.
// Everything happens in one transaction, so a failure midway leaves the database at its former
// version. Migrations therefore cannot hold statements that PostgreSQL refuses inside a
// transaction, such as CREATE INDEX CONCURRENTLY.
int Store::Migrate() {
    return InTransaction(
        *pool_,
        [](pqxx::work& work) {
            // Servers starting together apply the migrations one at a time.
            work.exec("SELECT pg_advisory_xact_lock(8740001)");
            work.exec(
                "CREATE TABLE IF NOT EXISTS schema_version (version integer PRIMARY KEY, "
                "applied_at timestamptz NOT NULL DEFAULT now())");
            // Read once the lock is held, so a server that had to wait sees the versions the first
            // one committed and skips them. A new table gives 0.
            const int current =
                work.exec("SELECT coalesce(max(version), 0) FROM schema_version")[0][0].as<int>();
            const auto migrations = Migrations();
            const int latest = migrations.empty() ? 0 : migrations.back().version;
            // An older server stops here rather than work on a schema it does not know.
            if (current > latest)
                throw StoreError("the database's schema is version " + std::to_string(current) +
                                 ", newer than this server's " + std::to_string(latest));
            int applied = 0;
            for (const Migration& migration : migrations) {
                if (migration.version <= current) continue;
                work.exec(migration.sql);
                // Recorded in the same transaction as its SQL, so a version is listed exactly when
                // its changes are in place.
                work.exec_params("INSERT INTO schema_version (version) VALUES ($1)",
                                 migration.version);
                ++applied;
            }
            return applied;
        },
        false);
}

int Store::SchemaVersion() {
    return InTransaction(*pool_, [](pqxx::work& work) {
        return work.exec_prepared("schema_version")[0][0].as<int>();
    });
}

// Both rows commit together, so no player is left without a token. A hash already in use breaks
// the tokens' primary key and undoes the new player as well.
std::int64_t Store::CreatePlayer(std::string_view name, const TokenHash& hash) {
    return InTransaction(*pool_, [&](pqxx::work& work) {
        const auto id =
            work.exec_prepared("create_player", std::string(name))[0][0].as<std::int64_t>();
        work.exec_prepared("create_token", Hex(hash), id);
        return id;
    });
}

// Gives the token's owner, or nothing when no token has this hash.
std::optional<std::int64_t> Store::PlayerForToken(const TokenHash& hash) {
    return InTransaction(*pool_, [&](pqxx::work& work) -> std::optional<std::int64_t> {
        const pqxx::result rows = work.exec_prepared("token_player", Hex(hash));
        if (rows.empty()) return std::nullopt;
        // The index found it; the stored hash is compared once more in
        // constant time, so no answer depends on how much of it matched.
        const auto stored = FromHex(rows[0][1].as<std::string>());
        if (!stored || !SameHash(*stored, hash)) return std::nullopt;
        return rows[0][0].as<std::int64_t>();
    });
}

// Returns the player's best on the board, not necessarily the score sent: 450 reported over a
// stored 500 returns 500. The null stands for the submission, as a reported score has no run
// behind it.
std::int64_t Store::ReportScore(std::int64_t player, std::string_view leaderboard,
                                std::int64_t score) {
    return InTransaction(*pool_, [&](pqxx::work& work) {
        return work
            .exec_prepared("upsert_entry", std::string(leaderboard), player, score, nullptr)[0][0]
            .as<std::int64_t>();
    });
}

// The row starts as 'pending' through the table's default, which puts it in the verifiers' queue.
// The returned id is the one FindSubmission and AcceptedReplay take.
std::int64_t Store::QueueSubmission(std::int64_t player, std::string_view leaderboard,
                                    std::int64_t score, std::string_view replay) {
    return InTransaction(*pool_, [&](pqxx::work& work) {
        return work
            .exec_prepared("queue_submission", player, std::string(leaderboard), score,
                           std::string(replay))[0][0]
            .as<std::int64_t>();
    });
}

std::optional<Submission> Store::FindSubmission(std::int64_t id) {
    return InTransaction(*pool_, [&](pqxx::work& work) -> std::optional<Submission> {
        const pqxx::result rows = work.exec_prepared("find_submission", id);
        if (rows.empty()) return std::nullopt;
        const auto row = rows[0];
        // Filled by position, so the order must match both the statement's columns and the
        // struct's fields.
        return Submission{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                          row[2].as<std::string>(),  row[3].as<std::int64_t>(),
                          row[4].as<std::string>(),  row[5].as<std::string>()};
    });
}

// An unknown id and a run still pending or refused all give nothing, so the caller cannot tell
// them apart.
std::optional<std::string> Store::AcceptedReplay(std::int64_t id) {
    return InTransaction(*pool_, [&](pqxx::work& work) -> std::optional<std::string> {
        const pqxx::result rows = work.exec_prepared("accepted_replay", id);
        if (rows.empty()) return std::nullopt;
        return rows[0][0].as<std::string>();
    });
}

// Equal scores share a rank and the next lower one skips ahead: 90, 80, 80, 70 rank 1, 2, 2, 4.
// This holds because the list starts at the board's top; rows fetched from an offset would be
// ranked wrongly.
std::vector<BoardEntry> Store::Top(std::string_view leaderboard, int count) {
    return InTransaction(*pool_, [&](pqxx::work& work) {
        const pqxx::result rows = work.exec_prepared("top", std::string(leaderboard), count);
        std::vector<BoardEntry> entries;
        entries.reserve(rows.size());
        for (const auto& row : rows) {
            BoardEntry entry;
            entry.player = row[0].as<std::int64_t>();
            entry.name = row[1].as<std::string>();
            entry.score = row[2].as<std::int64_t>();
            entry.when = row[3].as<std::string>();
            entry.submission = OptionalId(row[4]);
            // Every higher score is above this one in the list, so a score
            // ranks where the first of its equals stands.
            entry.rank = (!entries.empty() && entries.back().score == entry.score)
                             ? entries.back().rank
                             : static_cast<std::int64_t>(entries.size()) + 1;
            // Added only after its rank is set, since the rank counts the entries listed before
            // this one.
            entries.push_back(std::move(entry));
        }
        return entries;
    });
}

// Counts the strictly higher scores and adds one, which agrees with Top: of 90, 80, 80, 70 both
// 80s get 2 and the 70 gets 4. Gives nothing when the player has no entry on the board.
std::optional<PlayerRank> Store::RankOf(std::int64_t player, std::string_view leaderboard) {
    return InTransaction(*pool_, [&](pqxx::work& work) -> std::optional<PlayerRank> {
        const pqxx::result rows = work.exec_prepared("rank_of", std::string(leaderboard), player);
        if (rows.empty()) return std::nullopt;
        return PlayerRank{rows[0][2].as<std::int64_t>(), rows[0][0].as<std::int64_t>(),
                          OptionalId(rows[0][1])};
    });
}

// Progress never goes down: 40 reported after 60 leaves 60 stored, and 60 is returned.
double Store::ReportAchievement(std::int64_t player, std::string_view achievement,
                                double progress) {
    return InTransaction(*pool_, [&](pqxx::work& work) {
        return work
            .exec_prepared("upsert_achievement", player, std::string(achievement), progress)[0][0]
            .as<double>();
    });
}

// A player with no progress recorded gets an empty list, and so does an unknown id.
std::vector<Achievement> Store::Achievements(std::int64_t player) {
    return InTransaction(*pool_, [&](pqxx::work& work) {
        std::vector<Achievement> list;
        for (const auto& row : work.exec_prepared("achievements", player))
            list.push_back(
                {row[0].as<std::string>(), row[1].as<double>(), row[2].as<std::string>()});
        return list;
    });
}

// Judges the oldest free pending run; returns false when there is none, and true after a verdict
// either way. The transaction stays open while `check` runs, holding the row's lock and one
// connection. If the process dies meanwhile, the database rolls back and the run is pending again
// for another worker.
bool Store::VerifyNext(const std::function<VerifyVerdict(const VerifyJob&)>& check) {
    return InTransaction(*pool_, [&](pqxx::work& work) {
        const pqxx::result rows = work.exec_prepared("take_job");
        if (rows.empty()) return false;
        const auto row = rows[0];
        const VerifyJob job{row[0].as<std::int64_t>(), row[1].as<std::int64_t>(),
                            row[2].as<std::string>(), row[3].as<std::int64_t>(),
                            row[4].as<std::string>()};
        VerifyVerdict verdict;
        try {
            verdict = check(job);
        } catch (const std::exception&) {
            // A check that throws counts as a refusal. Were the exception let out, the rollback
            // would leave the run pending and, being the oldest, it would be taken again at once.
            verdict = {false, "the replay could not be checked", 0};
        }
        // The verdict commits together with the board entry below, so an accepted run cannot lack
        // its place on the board. An accepted run's reason is stored empty.
        work.exec_prepared("finish_job", job.submission,
                           std::string(verdict.accepted ? "accepted" : "refused"),
                           verdict.accepted ? std::string() : verdict.reason);
        // The score entered is the verdict's, not the one claimed in the job. A higher score
        // already on the board stays.
        if (verdict.accepted)
            work.exec_prepared("upsert_entry", job.leaderboard, job.player, verdict.score,
                               job.submission);
        return true;
    });
}

}  // namespace pw::server
