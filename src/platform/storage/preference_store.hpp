#pragma once
// The game's durable key-value store of typed entries (coins, unlocks,
// profile): 32-bit ints, 32-bit floats and strings under case-sensitive keys.
//
// The entries live in an SQLite file. Every write is its own transaction,
// flushed to the disk before the call returns, so a process killed right
// after a write keeps it. All entries are also held in memory, so reads (some
// happen every frame) never touch the file; the store is the file's only
// writer while it is open, which keeps the two in agreement. Not thread-safe.
//
// Nothing here fails from the caller's view: a file that cannot be used is
// moved aside and replaced by a fresh one, a failed write is logged and
// dropped, and when no file can be used at all the store lives in memory for
// the rest of the run.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace pw {

class PreferenceStore {
  public:
    // The store kept in the file at `path`, created when missing. A file that
    // is unreadable, not a database, corrupt, or holds tables other than the
    // store's is renamed to `path.corrupt-N` (kept, never deleted) with one
    // error line naming both paths, and a fresh store starts at `path`. When
    // no file can be used the store is in memory only (one error line).
    static std::unique_ptr<PreferenceStore> Open(const std::string& path);
    // A store that lives in memory only.
    static std::unique_ptr<PreferenceStore> OpenInMemory();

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

    // Each write replaces the entry, whatever type it held, and is on the
    // disk when the call returns. A write the file refuses (disk full, read
    // only) is logged and leaves the entry as the file still has it.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    // Removes every entry, durably.
    void DeleteAll();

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

    PreferenceStore(std::string path, std::unique_ptr<Database> database, Entries entries);
    const Value* Find(std::string_view key) const;
    void Write(std::string_view key, Value value);

    std::string path_;
    std::unique_ptr<Database> database_;
    Entries entries_;
};

}  // namespace pw
