// The preference store's writer thread: writes the file refuses are kept and
// retried, groups reach the file whole or not at all, a file busy at start is
// opened when it answers and merged with what the run set meanwhile, and a
// file that cannot be read is never replaced.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/preference_store.hpp"
#include "storage_test_helpers.hpp"
#include "support/as_nobody.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

using pw::PreferenceStore;

// A second connection to the store's file, as another program would hold it.
class OtherConnection {
  public:
    explicit OtherConnection(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // Like any other program, it waits while the game's writer commits.
        sqlite3_busy_timeout(db_, kWaitMs);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;

    void Run(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "") << " in " << sql;
        sqlite3_free(message);
    }

    // The int the file holds for `key`, or `absent`.
    int IntOf(const std::string& key, int absent = -1) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT value FROM preferences WHERE key = ?1 AND kind = 'int'", -1,
                           &s, nullptr);
        sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        const int value = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : absent;
        sqlite3_finalize(s);
        return value;
    }

  private:
    static constexpr int kWaitMs = 5000;
    sqlite3* db_ = nullptr;
};

int Warnings(const pwtest::LogCapture& log) {
    int n = 0;
    for (const auto& line : log.lines())
        n += line.level == pw::LogLevel::Warning;
    return n;
}

class PreferenceWriterTest : public ::testing::Test {
  protected:
    std::unique_ptr<PreferenceStore> OpenStore() {
        auto store = PreferenceStore::Open(path_);
        EXPECT_EQ(store->FilePath(), path_);
        return store;
    }

    pwtest::TempDir dir_;
    std::string path_ = dir_.file("preferences.db");
};

// Another program holds the file exclusively while the game buys an item:
// the game keeps both values, warns once, and commits them together once
// the lock is released.
TEST_F(PreferenceWriterTest, ExclusiveLockDelaysWritesWithoutLosingThem) {
    pwtest::LogCapture log;
    auto store = OpenStore();
    store->SetInt("TotalCash", 500);
    ASSERT_TRUE(store->Flush());

    OtherConnection other(path_);
    other.Run("BEGIN EXCLUSIVE");
    store->Apply(PreferenceStore::Group().AddInt("TotalCash", -300).SetInt("Sling2Buy", 1));
    EXPECT_EQ(store->GetInt("TotalCash"), 200);
    EXPECT_EQ(store->GetInt("Sling2Buy"), 1);
    EXPECT_FALSE(store->Flush());
    store->SetInt("SlingShot", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_FALSE(store->Flush());
    // One line for the purchase, one for the later key; retries add none.
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(Warnings(log), 2) << log.lines().back().text;
    EXPECT_TRUE(log.contains("cannot save 'TotalCash', 'Sling2Buy' to " + path_));
    EXPECT_TRUE(log.contains("cannot save 'SlingShot'"));
    other.Run("COMMIT");

    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.IntOf("TotalCash"), 200);
    EXPECT_EQ(other.IntOf("Sling2Buy"), 1);
    EXPECT_EQ(other.IntOf("SlingShot"), 2);
    EXPECT_EQ(Warnings(log), 2);
    EXPECT_TRUE(log.contains("saved the waiting changes"));
}

// A value set while the writer is committing an earlier write of the same
// key is a write of its own: it reaches the file after the first, never
// folded into the one already on its way.
TEST_F(PreferenceWriterTest, AWriteMadeDuringACommitIsNotLost) {
    pwtest::LogCapture log;
    auto store = OpenStore();
    store->SetInt("SlingShot", 0);
    ASSERT_TRUE(store->Flush());
    // Another program reading the file holds the writer's commit at its
    // last step, after it has begun writing (its journal is there).
    OtherConnection other(path_);
    other.Run("BEGIN; SELECT count(*) FROM preferences");
    store->SetInt("SlingShot", 1);
    const std::string journal = path_ + "-journal";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!std::filesystem::exists(journal) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(std::filesystem::exists(journal)) << "the commit never started";
    store->SetInt("SlingShot", 2);
    other.Run("COMMIT");
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("SlingShot"), 2);
    EXPECT_EQ(other.IntOf("SlingShot"), 2);
}

// A group whose second write the file refuses leaves the first one out of
// the file too: the player never pays without getting the item.
TEST_F(PreferenceWriterTest, GroupReachesTheFileWholeOrNotAtAll) {
    pwtest::LogCapture log;
    auto store = OpenStore();
    store->SetInt("TotalCash", 300);
    ASSERT_TRUE(store->Flush());
    OtherConnection other(path_);
    other.Run(
        "CREATE TRIGGER refuse BEFORE INSERT ON preferences WHEN NEW.key = 'Sling2Buy' "
        "BEGIN SELECT RAISE(ABORT, 'refused for the test'); END");

    store->Apply(PreferenceStore::Group().AddInt("TotalCash", -300).SetInt("Sling2Buy", 1));
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(other.IntOf("TotalCash"), 300);
    EXPECT_EQ(other.IntOf("Sling2Buy"), -1);
    EXPECT_TRUE(log.contains("'Sling2Buy'"));
    EXPECT_TRUE(log.contains("refused for the test"));
    EXPECT_EQ(store->GetInt("TotalCash"), 0);
    EXPECT_EQ(store->GetInt("Sling2Buy"), 1);

    other.Run("DROP TRIGGER refuse");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(other.IntOf("TotalCash"), 0);
    EXPECT_EQ(other.IntOf("Sling2Buy"), 1);
}

// Coin changes are additions to what the file holds, so another writer's
// coins are kept too (two copies of the game sharing a folder).
TEST_F(PreferenceWriterTest, AdditionsAddToTheStoredBalance) {
    auto store = OpenStore();
    store->SetInt("TotalCash", 100);
    ASSERT_TRUE(store->Flush());
    OtherConnection other(path_);
    other.Run("UPDATE preferences SET value = 1000 WHERE key = 'TotalCash'");
    store->AddInt("TotalCash", 50);
    EXPECT_EQ(store->GetInt("TotalCash"), 150);  // what this run knows
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(other.IntOf("TotalCash"), 1050);

    // A key of another type counts as 0; the sum stays in the int range.
    store->SetString("name", "Ann");
    store->AddInt("name", 7);
    store->SetInt("big", INT_MAX - 1);
    store->AddInt("big", 5);
    store->AddInt("big", 5);
    EXPECT_EQ(store->GetInt("name"), 7);
    EXPECT_EQ(store->GetInt("big"), INT_MAX);
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(other.IntOf("name"), 7);
    EXPECT_EQ(other.IntOf("big"), INT_MAX);
}

// A count never goes below 0 and a raised value never falls, against what
// the file holds: here another program changed the file behind the run's
// back, so memory and file disagree before the write.
TEST_F(PreferenceWriterTest, CountsStopAtZeroAndRaisedValuesNeverFall) {
    struct Case {
        const char* name;
        int inMemory;  // what the run set
        int inFile;    // what the file holds when the write comes
        bool raise;    // RaiseInt, else AddInt
        int operand;
        int expected;  // in the file afterwards
    };
    const Case cases[] = {
        {"a charge larger than the stored balance", 700, 100, false, -300, 0},
        {"a charge the stored balance covers", 100, 700, false, -300, 400},
        {"a negative balance put right by a grant", 0, -200, false, 100, 0},
        {"a raise below the stored value", 1, 5, true, 3, 5},
        {"a raise above the stored value", 9, 2, true, 3, 3},
    };
    auto store = OpenStore();
    OtherConnection other(path_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->SetInt("value", c.inMemory);
        ASSERT_TRUE(store->Flush());
        other.Run("UPDATE preferences SET value = " + std::to_string(c.inFile) +
                  " WHERE key = 'value'");
        PreferenceStore::Group write;
        if (c.raise) {
            write.RaiseInt("value", c.operand);
        } else {
            write.AddInt("value", c.operand);
        }
        store->Apply(write);
        ASSERT_TRUE(store->Flush());
        EXPECT_EQ(other.IntOf("value"), c.expected);
    }
    // An absent key is raised to the value.
    store->Apply(PreferenceStore::Group().RaiseInt("unlock_level", 4));
    ASSERT_TRUE(store->Flush());
    EXPECT_EQ(other.IntOf("unlock_level"), 4);
}

// A lock held when the game starts: the run keeps what it sets, the file's
// values arrive as soon as it answers, coins earned meanwhile are added to
// the stored balance, and a value the run set without having read the
// file's never replaces the file's (a key the file lacks takes it).
TEST_F(PreferenceWriterTest, FileBusyAtStartIsOpenedLaterAndMerged) {
    {
        auto store = OpenStore();
        store->SetInt("TotalCash", 1000);
        store->SetInt("unlock_level", 5);
        store->SetString("PlayerName", "Ann");
        ASSERT_TRUE(store->Flush());
    }
    pwtest::LogCapture log;
    auto other = std::make_unique<OtherConnection>(path_);
    other->Run("BEGIN EXCLUSIVE");
    auto store = OpenStore();
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_EQ(log.errors(), 0);
    EXPECT_EQ(store->GetInt("TotalCash"), 0);  // not known yet
    store->AddInt("TotalCash", 100);
    store->SetString("PlayerName", "Bob");
    store->SetInt("SlingShot", 2);
    EXPECT_EQ(store->GetInt("TotalCash"), 100);
    EXPECT_EQ(store->GetString("PlayerName"), "Bob");
    EXPECT_FALSE(store->Flush());
    other->Run("COMMIT");
    other.reset();

    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("TotalCash"), 1100);
    EXPECT_EQ(store->GetInt("unlock_level"), 5);
    EXPECT_EQ(store->GetString("PlayerName"), "Ann");
    EXPECT_EQ(store->GetInt("SlingShot"), 2);
    store.reset();
    store = OpenStore();
    EXPECT_EQ(store->GetInt("TotalCash"), 1100);
    EXPECT_EQ(store->GetString("PlayerName"), "Ann");
    EXPECT_EQ(store->GetInt("SlingShot"), 2);
    EXPECT_EQ(Warnings(log), 1);
    EXPECT_EQ(log.errors(), 0);
}

// The end of the run names what never reached the file.
TEST_F(PreferenceWriterTest, EndOfRunReportsWritesThatNeverLanded) {
    auto store = OpenStore();
    OtherConnection other(path_);
    other.Run("BEGIN EXCLUSIVE");
    pwtest::LogCapture log;
    store->SetInt("BestScore", 9);
    store.reset();
    EXPECT_EQ(log.errors(), 1);
    EXPECT_TRUE(log.contains("'BestScore' never reached"));
    other.Run("COMMIT");
    EXPECT_EQ(other.IntOf("BestScore"), -1);
}

// A lock released just before the end of the run: the end retries and the
// writes land without anyone asking for a flush. After a normal end the
// file stands alone, with no journal beside it, and any SQLite client reads it.
TEST_F(PreferenceWriterTest, EndOfRunRetriesAndLeavesAPlainFile) {
    auto store = OpenStore();
    auto other = std::make_unique<OtherConnection>(path_);
    other->Run("BEGIN EXCLUSIVE");
    store->SetInt("BestScore", 12);
    store->SetString("PlayerName", "Ann");
    other->Run("COMMIT");
    other.reset();
    store.reset();
    OtherConnection reader(path_);
    EXPECT_EQ(reader.IntOf("BestScore"), 12);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"preferences.db"});
}

using pwtest::RunAsNobody;

// A file the game may not read holds the player's coins: it is left where
// it is, byte for byte, and the run goes on in memory with one error line.
TEST_F(PreferenceWriterTest, UnreadableFileIsLeftUntouched) {
    {
        auto store = OpenStore();
        store->SetInt("TotalCash", 4321);
        ASSERT_TRUE(store->Flush());
    }
    const std::string before = pwtest::ReadRaw(path_);
    chmod(dir_.path().c_str(), 0777);
    chmod(path_.c_str(), 0000);
    bool passed = false;
    const std::string path = path_;
    const bool ran = RunAsNobody(
        [&] {
            pwtest::LogCapture log;
            auto store = PreferenceStore::Open(path);
            store->SetInt("TotalCash", 5);
            const bool ok = log.errors() == 1 && log.contains(path) && log.contains("untouched") &&
                            store->GetInt("TotalCash") == 5;
            store.reset();
            return ok && !std::filesystem::exists(path + ".corrupt-1");
        },
        &passed);
    chmod(path_.c_str(), 0644);
    if (!ran) GTEST_SKIP() << "no unprivileged user to run as";
    EXPECT_TRUE(passed);
    EXPECT_EQ(pwtest::ReadRaw(path_), before);
    EXPECT_FALSE(std::filesystem::exists(path_ + ".corrupt-1"));
}

}  // namespace
