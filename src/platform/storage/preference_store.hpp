#pragma once
// The game's durable key-value store of typed entries (coins, unlocks,
// profile): 32-bit ints, 32-bit floats and strings under case-sensitive keys.
//
// The entries live in an SQLite file that any SQLite client opens. All
// entries are held in memory: a value set is what every later read returns,
// at once, for the rest of the run. Writes reach the file from a writer
// thread the store owns, so no write costs the caller a disk flush. Each
// write (or each group of writes) is one transaction: after a kill at any
// instant the file holds the state before it or after it, never a mix.
//
// Plain writes never fail from the caller's view. A write the file refuses
// (a lock held by another program, a full disk, a read-only folder) stays
// queued and is retried on the next write, on a timer and at the end; one
// warning names the key and the reason. A write that must not be taken back
// (a purchase) goes through Try instead: it reaches the file or is refused,
// and the caller hears which. A file that is locked at start is retried
// until it answers, then its values are read and what the session did
// meanwhile is merged in: additions add to the stored values, and a set
// never replaces a value the session had not read. A file that is not a
// database or fails its checks is moved aside as `path.corrupt-N`; a sound
// file with rows that cannot be read keeps its other rows, those rows are
// reset and a copy of the file is kept as `path.corrupt-N`; one that cannot
// be opened is left untouched and the run keeps its values in memory. All
// calls are made from one thread (the game's).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace pw {

class PreferenceStore {
  public:
    // Writes that reach the file together or not at all (a purchase: the
    // coins with the bought flag). Applied in the order they were added.
    class Group {
      public:
        Group& SetInt(std::string_view key, int value);
        Group& SetFloat(std::string_view key, float value);
        Group& SetString(std::string_view key, std::string_view value);
        // Adds `delta` to the count the key holds (0 when absent or of
        // another type), applied to the stored value; the sum stays within
        // 0..INT_MAX, so a balance never goes below 0.
        Group& AddInt(std::string_view key, int delta);
        // Sets the int to `value` unless it already holds more: a value that
        // only ever rises (the unlocked level).
        Group& RaiseInt(std::string_view key, int value);
        // Conditions checked against the stored values when a group given
        // to Try is written: the int the key holds (0 when absent) is at
        // least `minimum`, or is not `value`. Apply does not check them.
        Group& RequireAtLeast(std::string_view key, int minimum);
        Group& RequireNot(std::string_view key, int value);
        bool empty() const { return ops_.empty(); }

      private:
        friend class PreferenceStore;
        enum class Kind { Set, Add, Raise, AtLeast, Not, DeleteAll };
        struct Op {
            Kind kind;
            std::string key;
            std::variant<int, float, std::string> value;  // the delta of an Add
        };
        std::vector<Op> ops_;
        // Set by the store: the Try that waits for this group (0: none), and
        // whether the group was made before the file's values were read (its
        // sets then only fill keys the file does not hold).
        std::uint64_t ticket_ = 0;
        bool beforeRead_ = false;
    };

    // What became of a group handed to Try.
    struct Outcome {
        enum class Kind {
            Written,  // on the disk, and the values in memory follow
            Refused,  // a condition did not hold: nothing written
            Failed,   // the file did not take it: nothing written, not retried
        };
        Kind kind = Kind::Failed;
        int condition = -1;  // Refused: which Require, counted from 0
        std::string reason;  // Failed: why
    };
    using Ticket = std::uint64_t;

    // The store kept in the file at `path`, created when missing. A file that
    // is not a database, corrupt, or holds tables other than the store's is
    // renamed to `path.corrupt-N` (kept, never deleted) with one error line
    // naming both paths, and a fresh store starts at `path`. A file that
    // cannot be opened (no permission, not a regular file, no folder) is left
    // alone and the store lives in memory for the run (one error line). A
    // file locked by another program is retried in the background.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);
    // A store that lives in memory only.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

    // Waits (bounded) for the queued writes to reach the file; what still
    // cannot be written is named in one error line.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // An absent key, or one that holds another type, reads as the default.
    int GetInt(std::string_view key) const { return GetInt(key, 0); }
    int GetInt(std::string_view key, int defaultValue) const;
    float GetFloat(std::string_view key) const { return GetFloat(key, 0.0f); }
    float GetFloat(std::string_view key, float defaultValue) const;
    std::string GetString(std::string_view key) const { return GetString(key, {}); }
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    // Whether the key holds an entry of any type.
    bool HasKey(std::string_view key) const;

    // Each write replaces the entry, whatever type it held; reads see it at
    // once and the writer thread commits it.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Coin changes: an addition to the stored balance as one read-modify-
    // write in the file, so two copies of the game sharing a folder, or a
    // file that answered late, keep every coin.
    void AddInt(std::string_view key, int delta);
    void Apply(const Group& group);
    // Writes `group` once, only if its conditions hold in the file, and
    // changes the values in memory only once it is on the disk. Never waits:
    // the outcome is taken later with TakeOutcome (within a frame or so, as
    // fast as the disk commits). A store whose file could not be opened
    // fails it at once; one kept in memory only checks and applies it at once.
    Ticket Try(Group group);
    // The outcome of a Try, once known (each is taken once).
    std::optional<Outcome> TakeOutcome(Ticket ticket);
    // Removes every entry.
    void DeleteAll();

    // Blocks until every write made so far is on the disk, or the file has
    // refused it once more; true when all of it is on the disk. For the end
    // of the run and for tests; the game never needs to call it in a frame.
    bool Flush();
    // Takes what the writer thread has to report (log lines, the values of a
    // file that answered late). Every other call does this too.
    void Poll() const;
    // Writes set but not yet on the disk.
    std::size_t PendingWrites() const;

    // The file behind the store; empty when it lives in memory only.
    const std::string& FilePath() const { return path_; }

  private:
    using Value = std::variant<int, float, std::string>;

    // Lets the entry map be searched by string_view without a copy.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Entries = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    class Database;
    class Writer;
    struct OpenAttempt;

    PreferenceStore(std::string path, Entries entries, std::unique_ptr<Writer> writer);
    const Value* Find(std::string_view key) const;
    void Submit(Group group);
    static void ApplyTo(Entries& entries, const Group& group, bool beforeRead);
    // The first condition of `group` that `entries` do not meet; -1: none.
    static int FailedCondition(const Entries& entries, const Group& group);
    void TakeOutcomes(std::vector<std::pair<Ticket, Outcome>> outcomes) const;

    std::string path_;
    mutable Entries entries_;
    std::unique_ptr<Writer> writer_;
    // While the file has not answered yet: every change of the run, replayed
    // over its values when they arrive.
    mutable std::vector<Group> unmerged_;
    mutable bool merged_ = true;
    // Groups handed to Try and not yet written, and the outcomes not yet
    // taken.
    Ticket lastTicket_ = 0;
    mutable std::map<Ticket, Group> trying_;
    mutable std::map<Ticket, Outcome> outcomes_;
    // Why a Try fails at once: the file could not be opened (empty when the
    // store has a file or was meant to live in memory).
    std::string noFile_;
};

}  // namespace pw
