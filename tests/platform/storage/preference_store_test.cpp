#include "platform/storage/preference_store.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <variant>
#include <vector>

#include "storage_test_helpers.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "support/working_dir.hpp"

namespace {

using pw::PreferenceStore;
using Entry = std::variant<int, float, std::string>;

// Floats are compared by their bits because == calls 0.0f and -0.0f equal and a NaN unequal even
// to itself. By bits, 0.0f is 0 and -0.0f is 0x80000000, and a NaN matches only the same payload.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// get_if gives null for a type the variant does not hold, so exactly one of the three setters
// runs.
void Set(PreferenceStore& store, const std::string& key, const Entry& value) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Checks that `key` reads as `value` by its own type, and as the default by
// the other two.
void ExpectEntry(const PreferenceStore& store, const std::string& key, const Entry& value) {
    SCOPED_TRACE("key '" + key + "'");
    // A failed ASSERT returns from this helper only; the calling test goes on with its next key.
    ASSERT_TRUE(store.HasKey(key));
    // The defaults 99, 9.5f and "default" occur as values in none of the tables, so reading one
    // back shows that the store had no entry of that type under the key.
    if (const int* i = std::get_if<int>(&value)) {
        EXPECT_EQ(store.GetInt(key, 99), *i);
    } else {
        EXPECT_EQ(store.GetInt(key, 99), 99);
    }
    if (const float* f = std::get_if<float>(&value)) {
        EXPECT_EQ(Bits(store.GetFloat(key, 9.5f)), Bits(*f));
    } else {
        EXPECT_EQ(store.GetFloat(key, 9.5f), 9.5f);
    }
    if (const std::string* s = std::get_if<std::string>(&value)) {
        EXPECT_EQ(store.GetString(key, "default"), *s);
    } else {
        EXPECT_EQ(store.GetString(key, "default"), "default");
    }
}

// Runs SQL on a database file directly, to build files the store did not write.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Copied before closing, since the message belongs to the connection. The result is checked
    // only after the close because a failed ASSERT returns at once and would leave the file open.
    const std::string message = sqlite3_errmsg(db);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << message;
}

class PreferenceStoreTest : public ::testing::Test {
  protected:
    // Opens the store at the test's file, expecting no error line.
    std::unique_ptr<PreferenceStore> Reopen() {
        pwtest::LogCapture log;
        auto store = PreferenceStore::Open(path_);
        EXPECT_EQ(log.errors(), 0) << (log.lines().empty() ? "" : log.lines().back().text);
        EXPECT_EQ(store->FilePath(), path_);
        return store;
    }

    // Must stay declared before path_, whose initialiser uses it; members are initialised in order
    // of declaration.
    pwtest::TempDir dir_;
    std::string path_ = dir_.file("preferences.db");
};

TEST_F(PreferenceStoreTest, AbsentKeysReadAsDefaults) {
    auto onFile = Reopen();
    auto inMemory = PreferenceStore::OpenInMemory();
    EXPECT_TRUE(inMemory->FilePath().empty());
    // Both kinds of store must answer alike: the caller's default if given, otherwise 0, 0.0f or
    // an empty string.
    for (const PreferenceStore* store : {onFile.get(), inMemory.get()}) {
        EXPECT_FALSE(store->HasKey("coins"));
        EXPECT_EQ(store->GetInt("coins"), 0);
        EXPECT_EQ(store->GetInt("coins", -7), -7);
        EXPECT_EQ(store->GetFloat("volume"), 0.0f);
        EXPECT_EQ(store->GetFloat("volume", 0.75f), 0.75f);
        EXPECT_EQ(store->GetString("name"), "");
        EXPECT_EQ(store->GetString("name", "Player"), "Player");
    }
}

TEST_F(PreferenceStoreTest, EntriesSurviveReopening) {
    // The entries sit at the edges of each type. Keys and values shaped like SQL must be stored as
    // text and not run, and "nul inside" is given its length of 4 so that both NULs count as
    // content.
    const std::vector<std::pair<std::string, Entry>> entries = {
        {"zero", 0},
        {"min", INT_MIN},
        {"max", INT_MAX},
        {"Coins", 1500},
        {"coins", -3},  // keys are case-sensitive
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"smallest", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"nan with payload", std::bit_cast<float>(std::uint32_t{0x7fc12345})},
        {"empty", std::string()},
        {"quotes", std::string("it's \"quoted\" `here`")},
        {"injection", std::string("'); DROP TABLE preferences; --")},
        {"key'); DELETE FROM preferences; --", std::string("SELECT * FROM sqlite_schema;")},
        {"unicode", std::string("Привет, 世界 🎯")},
        {"nul inside", std::string("a\0b\0", 4)},
        {"not utf-8", std::string("\xff\xfe\x80")},
        {"long", std::string(100000, 'x')},
    };
    {
        // Checked once in the store that wrote the entries and again after reopening. The inner
        // scope matters: it closes the first store before the second opens the file.
        auto store = Reopen();
        for (const auto& [key, value] : entries)
            Set(*store, key, value);
        for (const auto& [key, value] : entries)
            ExpectEntry(*store, key, value);
    }
    auto store = Reopen();
    for (const auto& [key, value] : entries)
        ExpectEntry(*store, key, value);
}

TEST_F(PreferenceStoreTest, LaterWriteReplacesEntryWhateverItsType) {
    struct Case {
        const char* name;
        Entry first;
        Entry second;
    };
    // The case name serves as the key too, so all cases can share one store without overwriting
    // each other and be checked together after reopening.
    const Case cases[] = {
        {"int then string", 5, std::string("five")},
        {"string then int", std::string("5"), 5},
        {"int then float", 1, 1.0f},
        {"float then string", 2.5f, std::string("2.5")},
        {"int then int", 1, 2},
        // Equal as floats, distinct as stored bits: the second must land.
        {"zero then negative zero", 0.0f, -0.0f},
        {"nan then other nan", std::bit_cast<float>(std::uint32_t{0x7fc00001}),
         std::bit_cast<float>(std::uint32_t{0x7fc00002})},
    };
    {
        auto store = Reopen();
        for (const Case& c : cases) {
            Set(*store, c.name, c.first);
            Set(*store, c.name, c.second);
            ExpectEntry(*store, c.name, c.second);
        }
    }
    auto store = Reopen();
    for (const Case& c : cases)
        ExpectEntry(*store, c.name, c.second);
}

TEST_F(PreferenceStoreTest, DeleteAllRemovesEveryEntryDurably) {
    {
        auto store = Reopen();
        store->SetInt("coins", 10);
        store->SetFloat("volume", 0.5f);
        store->SetString("name", "Ann");
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("coins"));
        // Written after the deletion, so it must outlast it: the order of DeleteAll and later
        // writes has to hold in the file as well.
        store->SetInt("after", 1);
    }
    auto store = Reopen();
    EXPECT_FALSE(store->HasKey("coins"));
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_FALSE(store->HasKey("name"));
    EXPECT_EQ(store->GetInt("after"), 1);

    auto inMemory = PreferenceStore::OpenInMemory();
    inMemory->SetString("name", "Ann");
    inMemory->DeleteAll();
    EXPECT_FALSE(inMemory->HasKey("name"));
}

// A zero-length file is what a crash right after creating the file leaves:
// it is a valid empty database and becomes the store in place.
TEST_F(PreferenceStoreTest, EmptyFileBecomesTheStore) {
    pwtest::WriteRaw(path_, "");
    // The temporary store is destroyed at the end of this statement, so the next Reopen reads what
    // was left in the file.
    Reopen()->SetInt("coins", 3);
    EXPECT_EQ(Reopen()->GetInt("coins"), 3);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt-1"));
}

// A write is on the disk once Flush returns: a process killed right after
// it keeps the value.
TEST_F(PreferenceStoreTest, WritesSurviveAnAbruptKill) {
    // The writing is done in a child process so that SIGKILL can end it with no destructor run;
    // what the parent reads back then owes nothing to an orderly close.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        pwtest::LogCapture quiet;
        auto store = PreferenceStore::Open(path_);
        for (int i = 1; i <= 20; ++i)
            store->SetInt("coins", i * 100);
        store->SetFloat("volume", 0.3f);
        store->SetString("name", "Killed");
        // _exit ends the child without the exit handlers it inherited from the test program.
        // Either _exit means the child was not killed by a signal, so the parent's WIFSIGNALED
        // check fails; status 2 stands for a failed Flush.
        if (!store->Flush()) _exit(2);
        raise(SIGKILL);
        _exit(1);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = Reopen();
    // The last of twenty writes to one key: 20 * 100 = 2000.
    EXPECT_EQ(store->GetInt("coins"), 2000);
    EXPECT_EQ(Bits(store->GetFloat("volume")), Bits(0.3f));
    EXPECT_EQ(store->GetString("name"), "Killed");
}

// A write the disk refuses is kept: reads return it for the rest of the run,
// one warning names each key, and it reaches the file once the disk takes it.
TEST_F(PreferenceStoreTest, RefusedWritesAreKeptAndReachTheFileLater) {
    auto store = Reopen();
    // Saved before the limit is set, so that 'coins' has an older value in the file which the
    // refused writes must hide from reads.
    store->SetInt("coins", 1);
    store->SetString("name", "Ann");
    ASSERT_TRUE(store->Flush());
    {
        pwtest::LogCapture log;
        pwtest::FileSizeLimit diskFull(0);
        store->SetInt("coins", 2);
        EXPECT_FALSE(store->Flush());
        // Changes both value and type while the earlier write of 2 is still refused. The later
        // write wins, and as 'coins' has had its warning it gets no second one.
        store->SetString("coins", "two");
        store->SetFloat("new", 1.0f);
        EXPECT_FALSE(store->Flush());
        EXPECT_FALSE(store->Flush());
        EXPECT_EQ(store->GetString("coins"), "two");
        EXPECT_EQ(store->GetFloat("new"), 1.0f);
        EXPECT_EQ(store->GetString("name"), "Ann");
        EXPECT_GT(store->PendingWrites(), 0u);
        EXPECT_EQ(log.errors(), 0);
        int warnings = 0;
        for (const auto& line : log.lines())
            warnings += line.level == pw::LogLevel::Warning;
        // One line for 'coins', one for 'new'; retries add none.
        EXPECT_EQ(warnings, 2);
        EXPECT_TRUE(log.contains("cannot save 'coins' to " + path_));
        EXPECT_TRUE(log.contains("cannot save 'new' to " + path_));
    }
    // The limit ended with the block above, so this retry must empty the queue with no new Set
    // call.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->PendingWrites(), 0u);
    // Closed first on purpose: assigning straight from Reopen would open the second store while
    // the first still held the file.
    store.reset();
    store = Reopen();
    EXPECT_EQ(store->GetString("coins"), "two");
    EXPECT_EQ(store->GetString("name"), "Ann");
    EXPECT_EQ(store->GetFloat("new"), 1.0f);
}

// Files the store cannot use are renamed aside, kept byte for byte, named in
// one error line, and a fresh store takes their place.
TEST_F(PreferenceStoreTest, UnusableFilesAreMovedAsideAndReplaced) {
    // The store is closed on return, so a caller can change the file afterwards. The values alone
    // come to 100 * 200 = 20000 bytes, more than the 3 * 4096 = 12288 that the damaged page case
    // needs.
    const auto storeWithEntries = [](const std::string& path) {
        pwtest::LogCapture quiet;
        auto store = PreferenceStore::Open(path);
        // Enough entries to fill several pages of the file.
        for (int i = 0; i < 100; ++i) {
            store->SetString("key " + std::to_string(i), std::string(200, 'v'));
        }
    };
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) { pwtest::WriteRaw(p, std::string(5000, 'G') + "arbage"); }},
        {"foreign tables",
         [](const std::string& p) {
             RunSql(p,
                    "CREATE TABLE scores (name TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES ('ann', 10);");
         }},
        {"preferences of another shape",
         [](const std::string& p) {
             RunSql(p,
                    "CREATE TABLE preferences (key TEXT PRIMARY KEY, value TEXT);"
                    "INSERT INTO preferences VALUES ('coins', '10');");
         }},
        {"store with an extra table",
         [&](const std::string& p) {
             storeWithEntries(p);
             RunSql(p, "CREATE TABLE extra (x);");
         }},
        {"store with a damaged page",
         [&](const std::string& p) {
             storeWithEntries(p);
             std::string bytes = pwtest::ReadRaw(p);
             ASSERT_GT(bytes.size(), 3 * 4096u);
             // Overwrites bytes 8192 to 12287, the third block of 4096. The database header at the
             // start of the file stays intact, so checking the header alone would not reveal the
             // damage.
             bytes.replace(2 * 4096, 4096, std::string(4096, '\x5a'));
             pwtest::WriteRaw(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pwtest::TempDir dir;
        const std::string path = dir.file("preferences.db");
        const std::string aside = path + ".corrupt-1";
        c.make(path);
        // Read before Open, which renames the file away from this path.
        const std::string original = pwtest::ReadRaw(path);

        pwtest::LogCapture log;
        auto store = PreferenceStore::Open(path);
        ASSERT_EQ(log.errors(), 1);
        const std::string& line = log.lines().back().text;
        // The trailing space tells the path itself from the aside name, which begins with the same
        // characters: "preferences.db " against "preferences.db.corrupt-1".
        EXPECT_NE(line.find(path + " "), std::string::npos) << line;
        EXPECT_NE(line.find(aside), std::string::npos) << line;

        EXPECT_EQ(pwtest::ReadRaw(aside), original);
        EXPECT_EQ(store->FilePath(), path);
        // The two cases built by storeWithEntries did hold this key, so finding it would mean that
        // old entries reached the fresh store.
        EXPECT_FALSE(store->HasKey("key 0"));
        store->SetInt("coins", 42);
        // Closes the store so that 42 has to come from the file. Opening again without an error
        // shows that the replacement is itself usable and is not moved aside in turn.
        store.reset();

        log.clear();
        EXPECT_EQ(PreferenceStore::Open(path)->GetInt("coins"), 42);
        EXPECT_EQ(log.errors(), 0);
    }
}

// Earlier aside files are never overwritten, and a journal left next to the
// bad file moves with it instead of being played back into the fresh store.
TEST_F(PreferenceStoreTest, MovingAsideKeepsEarlierFilesAndTheJournal) {
    // Takes the first aside name, so the numbering has to go on to 2.
    pwtest::WriteRaw(path_ + ".corrupt-1", "first");
    pwtest::WriteRaw(path_, "second, not a database either");
    pwtest::WriteRaw(path_ + "-journal", "journal");

    pwtest::LogCapture log;
    auto store = PreferenceStore::Open(path_);
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains(path_ + ".corrupt-2"));
    EXPECT_EQ(pwtest::ReadRaw(path_ + ".corrupt-1"), "first");
    EXPECT_EQ(pwtest::ReadRaw(path_ + ".corrupt-2"), "second, not a database either");
    // The suffix follows the new name, since SQLite looks for a rollback journal under the
    // database's name plus "-journal". The pair therefore still belongs together after the move.
    EXPECT_EQ(pwtest::ReadRaw(path_ + ".corrupt-2-journal"), "journal");
    EXPECT_FALSE(std::filesystem::exists(path_ + "-journal"));
}

// With no usable place for the file, the game goes on with an in-memory store.
TEST_F(PreferenceStoreTest, FallsBackToMemoryWhenNoFileCanBeUsed) {
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> make;
    };
    // Named before the table because the lambdas capture these paths by reference and the checks
    // after the loop use one again.
    const std::string underFile = dir_.file("plain-file");
    const std::string folderAtPath = dir_.file("folder.db");
    const Case cases[] = {
        {"folder is a regular file", underFile + "/preferences.db",
         [&] { pwtest::WriteRaw(underFile, "x"); }},
        {"a folder at the path", folderAtPath,
         [&] { std::filesystem::create_directory(folderAtPath); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        pwtest::LogCapture log;
        auto store = PreferenceStore::Open(c.path);
        EXPECT_EQ(log.errors(), 1);
        EXPECT_TRUE(log.contains(c.path));
        EXPECT_TRUE(store->FilePath().empty());
        store->SetString("name", "Ann");
        EXPECT_EQ(store->GetString("name"), "Ann");
        // Still one error: the fallback is reported when the store is opened, and using it in
        // memory adds no more.
        EXPECT_EQ(log.errors(), 1);
    }
    // Unlike an unusable file, a folder at the path is left where it is and gets no aside name.
    EXPECT_TRUE(std::filesystem::is_directory(folderAtPath));
    EXPECT_FALSE(std::filesystem::exists(folderAtPath + ".corrupt-1"));
}

}  // namespace

// A sound store where some rows hold what their kind cannot (a hand edit
// past the table's checks): every readable row is kept, only the bad ones
// read as their defaults and are reset, one line names each of them, and
// the file as it was is kept for the player.
TEST_F(PreferenceStoreTest, BadRowsAreResetAndEveryOtherRowKept) {
    {
        pwtest::LogCapture quiet;
        PreferenceStore::Open(path_);  // the store's own table, empty
    }
    RunSql(path_,
           "INSERT INTO preferences VALUES ('TotalCash', 'int', 1000), ('Sling2Buy', 'int', 1),"
           " ('PlayerName', 'string', 'Ann');"
           "PRAGMA ignore_check_constraints = ON;"
           "INSERT INTO preferences VALUES ('unlock_level', 'int', 'lots'),"
           " ('Country', 'bool', 3), ('BestDistance', 'float', -5);");
    const std::string original = pwtest::ReadRaw(path_);

    pwtest::LogCapture log;
    auto store = PreferenceStore::Open(path_);
    ASSERT_EQ(log.errors(), 1);
    const std::string line = log.lines().front().text;
    for (const char* named : {"'unlock_level'", "'Country'", "'BestDistance'", ".corrupt-1"})
        EXPECT_NE(line.find(named), std::string::npos) << named << " not in: " << line;
    for (const char* kept : {"'TotalCash'", "'Sling2Buy'", "'PlayerName'"})
        EXPECT_EQ(line.find(kept), std::string::npos) << kept << " named in: " << line;
    EXPECT_EQ(store->GetInt("TotalCash"), 1000);
    EXPECT_EQ(store->GetInt("Sling2Buy"), 1);
    EXPECT_EQ(store->GetString("PlayerName"), "Ann");
    EXPECT_FALSE(store->HasKey("unlock_level"));
    EXPECT_FALSE(store->HasKey("Country"));
    EXPECT_EQ(store->GetFloat("BestDistance"), 0.0f);
    EXPECT_EQ(pwtest::ReadRaw(path_ + ".corrupt-1"), original);
    store->SetInt("unlock_level", 3);
    store.reset();

    // Repaired once: the next start reads a sound file and says nothing.
    log.clear();
    store = PreferenceStore::Open(path_);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(store->GetInt("TotalCash"), 1000);
    EXPECT_EQ(store->GetInt("unlock_level"), 3);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt-2"));
}

// SQLite reads a name starting with "file:" as an address whose options can
// name another file. A data folder of such a name is only ever a folder.
TEST(PreferenceStorePath, AFolderNamedLikeAnAddressIsOnlyAFolder) {
    pwtest::TempDir dir;
    const std::string folder = "file:elsewhere?x=";
    const std::string path = folder + "/preferences.db";
    {
        pwtest::InWorkingDir here(dir.path());
        std::filesystem::create_directory(folder);
        pwtest::LogCapture log;
        auto store = PreferenceStore::Open(path);
        store->SetInt("TotalCash", 5);
        EXPECT_TRUE(store->Flush());
        EXPECT_EQ(log.errors(), 0);
    }
    EXPECT_EQ(pwtest::EntriesBelow(dir.path()), (std::vector<std::string>{folder, path}));
}
