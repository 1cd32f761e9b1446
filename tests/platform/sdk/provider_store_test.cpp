// The local game-services provider's own file: what a signed-in player was
// credited comes back in the next run (the best score, progress that never
// drops), and a file that is damaged, locked or tampered with costs neither
// the run nor the player's data.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/provider_store.hpp"
#include "platform/storage/storage_test_helpers.hpp"
#include "raw_sqlite.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"
#include "support/working_dir.hpp"

namespace {

constexpr double kFrame = 0.02;
constexpr const char* kBoard = "board";
constexpr const char* kAchievement = "achievement";

// One run of the game: a world on the test's data folder and its provider.
struct GameRun {
    explicit GameRun(const std::string& folder) {
        world.SetDataFolder(folder);
        provider = std::make_unique<pw::LocalGameServices>(world);
    }
    void SignIn() {
        provider->signInSeconds = 0.0;
        provider->Activate();
        provider->Authenticate(nullptr, {});
        Frames(2);
        ASSERT_TRUE(provider->IsAuthenticated());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Frame(kFrame);
    }
    void Score(std::int64_t score, const char* board = kBoard) {
        provider->ReportScore(score, board, nullptr);
    }
    void Progress(double progress, const char* achievement = kAchievement) {
        provider->ReportProgress(achievement, progress, nullptr);
    }
    std::optional<std::int64_t> ScoreOf(const char* board = kBoard) const {
        const auto it = provider->scores().find(board);
        if (it == provider->scores().end()) return std::nullopt;
        return it->second;
    }
    std::optional<double> ProgressOf(const char* achievement = kAchievement) const {
        const auto it = provider->achievements().find(achievement);
        if (it == provider->achievements().end()) return std::nullopt;
        return it->second;
    }

    pw::World world;
    std::unique_ptr<pw::LocalGameServices> provider;
};

class ProviderFileTest : public ::testing::Test {
  protected:
    std::unique_ptr<GameRun> NewRun() { return std::make_unique<GameRun>(dir.path().string()); }
    // A first run that credits the player with a score and an achievement.
    void Credit(std::int64_t score, double progress) {
        auto run = NewRun();
        run->SignIn();
        run->Score(score);
        run->Progress(progress);
    }
    // Warnings that name the provider's file.
    int Warnings() const {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.level == pw::LogLevel::Warning && line.text.find(path) != std::string::npos;
        return n;
    }

    pwtest::TempDir dir;
    pwtest::LogCapture log;
    const std::string path = dir.file(pw::kProviderStoreFile);
};

struct ReportCase {
    const char* name;
    std::vector<std::int64_t> scores;
    std::vector<double> progress;
    std::int64_t best;
    double kept;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << c.name;
}
class ReportsAcrossRuns : public ProviderFileTest,
                          public ::testing::WithParamInterface<ReportCase> {};

// What one run reports, the provider holds at once and the next run finds:
// the best score, and the most progress (within 0..100) ever reported.
TEST_P(ReportsAcrossRuns, TheNextRunFindsTheBestScoreAndTheMostProgress) {
    const ReportCase& c = GetParam();
    {
        auto run = NewRun();
        run->SignIn();
        for (std::int64_t score : c.scores)
            run->Score(score);
        for (double progress : c.progress)
            run->Progress(progress);
        run->Score(1, "other board");
        EXPECT_EQ(run->ScoreOf(), c.best);
        EXPECT_EQ(run->ProgressOf(), c.kept);
    }
    auto next = NewRun();
    EXPECT_FALSE(next->provider->IsAuthenticated()) << "every run starts signed out";
    EXPECT_EQ(next->ScoreOf(), c.best);
    EXPECT_EQ(next->ScoreOf("other board"), 1);
    EXPECT_EQ(next->ProgressOf(), c.kept);
    EXPECT_EQ(next->provider->achievements().size(), 1u);
    EXPECT_EQ(Warnings(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    ProviderFile, ReportsAcrossRuns,
    ::testing::Values(ReportCase{"LowerScoreAndProgressLater", {750, 300}, {100, 40}, 750, 100},
                      ReportCase{"HigherLater", {300, 750}, {40, 70}, 750, 70},
                      ReportCase{"SameAgain", {750, 750}, {100, 100}, 750, 100},
                      ReportCase{"OutOfRangeProgress", {0}, {150}, 0, 100},
                      ReportCase{"NegativeReports", {-20, -50}, {-5}, -20, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Signed out, nothing is credited, in memory or in the file.
TEST_F(ProviderFileTest, ReportsOfASignedOutPlayerReachNothing) {
    {
        auto run = NewRun();
        run->provider->Activate();
        run->Score(900);
        run->Progress(100);
        run->Frames(1);
        EXPECT_TRUE(run->provider->scores().empty());
        EXPECT_TRUE(run->provider->achievements().empty());
    }
    auto next = NewRun();
    EXPECT_TRUE(next->provider->scores().empty());
    EXPECT_TRUE(next->provider->achievements().empty());
}

struct BadProgressCase {
    const char* name;
    double progress;
};

void PrintTo(const BadProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgressNotANumber : public ProviderFileTest,
                           public ::testing::WithParamInterface<BadProgressCase> {};

// Progress that is not a finite number is refused: the report answers
// false, and neither the run nor the file takes it.
TEST_P(ProgressNotANumber, IsRefusedAndReachesNothing) {
    {
        auto run = NewRun();
        run->SignIn();
        std::optional<bool> answer;
        run->provider->ReportProgress(kAchievement, GetParam().progress,
                                      [&](bool ok) { answer = ok; });
        run->Progress(30, "sound");
        run->Frames(2);
        EXPECT_EQ(answer, false);
        EXPECT_EQ(run->ProgressOf(), std::nullopt);
    }
    auto next = NewRun();
    EXPECT_EQ(next->ProgressOf(), std::nullopt);
    EXPECT_EQ(next->ProgressOf("sound"), 30.0);
}

INSTANTIATE_TEST_SUITE_P(
    ProviderFile, ProgressNotANumber,
    ::testing::Values(BadProgressCase{"NaN", std::numeric_limits<double>::quiet_NaN()},
                      BadProgressCase{"PlusInfinity", std::numeric_limits<double>::infinity()},
                      BadProgressCase{"MinusInfinity", -std::numeric_limits<double>::infinity()}),
    [](const auto& info) { return std::string(info.param.name); });

// Two copies of the game on one data folder, each with the record it read
// at its start: the one that knows less never lowers what the other saved.
TEST_F(ProviderFileTest, TwoRunsOnOneFileNeverLowerTheBest) {
    auto first = NewRun();
    auto second = NewRun();
    first->SignIn();
    second->SignIn();
    first->Score(750);
    first->Progress(80);
    second->Score(300);
    second->Progress(40);
    first.reset();
    second.reset();
    auto next = NewRun();
    EXPECT_EQ(next->ScoreOf(), 750);
    EXPECT_EQ(next->ProgressOf(), 80.0);
    EXPECT_EQ(Warnings(), 0);
}

struct DamagedCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    bool movedAside;
};

void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}
class DamagedFile : public ProviderFileTest, public ::testing::WithParamInterface<DamagedCase> {};

// A file that is not the provider's record is kept aside byte for byte,
// named in one warning, and the run goes on with a fresh record that the
// next run finds.
TEST_P(DamagedFile, IsKeptAsideAndAFreshRecordStarts) {
    const DamagedCase& c = GetParam();
    c.make(path);
    const std::string bytes = pwtest::ReadRaw(path);
    {
        auto run = NewRun();
        EXPECT_EQ(Warnings(), c.movedAside ? 1 : 0);
        EXPECT_TRUE(run->provider->scores().empty());
        run->SignIn();
        run->Score(40);
        run->Progress(100);
    }
    const std::string aside = path + ".corrupt-1";
    if (c.movedAside) {
        EXPECT_TRUE(pwtest::ReadRaw(aside) == bytes) << "the file moved aside is not as it was";
    }
    EXPECT_EQ(std::filesystem::exists(aside), c.movedAside);
    auto next = NewRun();
    EXPECT_EQ(next->ScoreOf(), 40);
    EXPECT_EQ(next->ProgressOf(), 100.0);
    EXPECT_EQ(Warnings(), c.movedAside ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    ProviderFile, DamagedFile,
    ::testing::Values(
        DamagedCase{"Text", [](const std::string& p) { pwtest::WriteRaw(p, "my notes\n"); }, true},
        DamagedCase{"HeaderThenNoise",
                    [](const std::string& p) {
                        pwtest::WriteRaw(
                            p, std::string("SQLite format 3\0", 16) + std::string(4096, '\xab'));
                    },
                    true},
        DamagedCase{"AnotherDatabase",
                    [](const std::string& p) {
                        pwtest::RawSqlite(p).Run("CREATE TABLE scores (name TEXT)");
                    },
                    true},
        DamagedCase{"Empty", [](const std::string& p) { pwtest::WriteRaw(p, ""); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Something that is not a file in the file's place is not the provider's
// to move: one warning, and the run keeps its record in memory.
TEST_F(ProviderFileTest, AFolderInPlaceOfTheFileIsLeftAlone) {
    std::filesystem::create_directory(path);
    auto run = NewRun();
    EXPECT_EQ(Warnings(), 1);
    run->SignIn();
    run->Progress(100);
    EXPECT_EQ(run->ProgressOf(), 100.0);
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    EXPECT_EQ(Warnings(), 1);
}

struct LockCase {
    const char* name;
    const char* lockSql;  // what the other program runs, and holds
    bool readable;        // the run sees the record despite the lock
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}
class LockedAtStart : public ProviderFileTest, public ::testing::WithParamInterface<LockCase> {};

// A file another program holds locked at start costs one warning and no
// data: with only the write lock held, the run reads the record and saves
// once the lock is gone; locked against reading too, the file is left as it
// was and the run goes on in memory.
TEST_P(LockedAtStart, CostsOneWarningAndNoData) {
    const LockCase& c = GetParam();
    Credit(500, 100);
    auto other = std::make_unique<pwtest::RawSqlite>(path);
    other->Run(c.lockSql);
    const std::string before = pwtest::ReadRaw(path);
    {
        auto run = NewRun();
        EXPECT_EQ(run->ScoreOf(), c.readable ? std::optional<std::int64_t>(500) : std::nullopt);
        run->SignIn();
        run->Progress(100, "second");
        EXPECT_EQ(run->ProgressOf("second"), 100.0);
        EXPECT_EQ(Warnings(), 1);
        if (c.readable) other.reset();  // the lock goes before the run ends
    }
    if (!c.readable) {
        EXPECT_TRUE(pwtest::ReadRaw(path) == before) << "the locked file was changed";
        other.reset();
    }
    EXPECT_FALSE(std::filesystem::exists(path + ".corrupt-1"));
    auto next = NewRun();
    EXPECT_EQ(next->ScoreOf(), 500);
    EXPECT_EQ(next->ProgressOf(), 100.0);
    EXPECT_EQ(next->ProgressOf("second"), c.readable ? std::optional<double>(100.0) : std::nullopt);
    EXPECT_EQ(Warnings(), 1);
}

INSTANTIATE_TEST_SUITE_P(ProviderFile, LockedAtStart,
                         ::testing::Values(LockCase{"WriteLock", "BEGIN EXCLUSIVE", true},
                                           LockCase{
                                               "ReadAndWriteLock",
                                               "PRAGMA journal_mode = DELETE; BEGIN EXCLUSIVE; "
                                               "UPDATE scores SET score = score",
                                               false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lock taken during the run refuses saves: one warning, and what was
// refused goes with the first save after the lock is gone.
TEST_F(ProviderFileTest, SavesRefusedByALockGoWithTheNextSave) {
    {
        auto run = NewRun();
        run->SignIn();
        {
            pwtest::RawSqlite other(path);
            other.Run("BEGIN EXCLUSIVE");
            run->Score(10);
            run->Progress(50);
            run->Progress(60, "second");
            EXPECT_EQ(Warnings(), 1);
            other.Run("ROLLBACK");
        }
        run->Progress(100, "third");
    }
    auto next = NewRun();
    EXPECT_EQ(next->ScoreOf(), 10);
    EXPECT_EQ(next->ProgressOf(), 50.0);
    EXPECT_EQ(next->ProgressOf("second"), 60.0);
    EXPECT_EQ(next->ProgressOf("third"), 100.0);
    EXPECT_EQ(Warnings(), 1);
}

struct TamperCase {
    const char* name;
    const char* sql;
    std::optional<std::int64_t> score;
    std::optional<double> progress;
    int warnings;
};

void PrintTo(const TamperCase& c, std::ostream* os) {
    *os << c.name;
}
class TamperedValues : public ProviderFileTest, public ::testing::WithParamInterface<TamperCase> {};

// Values some tool wrote into the file are clamped or skipped, named in one
// warning; the next report of a skipped value puts a sound one in its place.
TEST_P(TamperedValues, AreClampedOrSkippedAndRepairedByTheNextReport) {
    const TamperCase& c = GetParam();
    Credit(500, 100);
    pwtest::RawSqlite(path).Run(c.sql);
    {
        auto run = NewRun();
        EXPECT_EQ(run->ScoreOf(), c.score);
        EXPECT_EQ(run->ProgressOf(), c.progress);
        EXPECT_EQ(run->provider->scores().size() + run->provider->achievements().size(),
                  std::size_t{c.score.has_value()} + c.progress.has_value());
        EXPECT_EQ(Warnings(), c.warnings);
        run->SignIn();
        run->Score(700);
        run->Progress(100);
    }
    auto next = NewRun();
    EXPECT_EQ(next->ScoreOf(), 700);
    EXPECT_EQ(next->ProgressOf(), 100.0);
}

INSTANTIATE_TEST_SUITE_P(
    ProviderFile, TamperedValues,
    ::testing::Values(
        TamperCase{"Untouched", "SELECT 1", 500, 100.0, 0},
        TamperCase{"NegativeProgress", "UPDATE achievements SET progress = -5", 500, 0.0, 1},
        TamperCase{"ProgressOverAHundred", "UPDATE achievements SET progress = 150", 500, 100.0, 1},
        TamperCase{"InfiniteProgress", "UPDATE achievements SET progress = 9e999", 500, 100.0, 1},
        TamperCase{"ProgressAsText", "UPDATE achievements SET progress = 'all'", 500, std::nullopt,
                   1},
        TamperCase{"ScoreAsText", "UPDATE scores SET score = 'many'", std::nullopt, 100.0, 1},
        TamperCase{"FractionalScore", "UPDATE scores SET score = 12.5", std::nullopt, 100.0, 1},
        TamperCase{"HugeIdentifier", "INSERT INTO achievements VALUES (hex(randomblob(200)), 100)",
                   500, 100.0, 1},
        TamperCase{"BinaryIdentifier", "INSERT INTO scores VALUES (x'00ff', 5)", 500, 100.0, 1},
        TamperCase{"SeveralAtOnce",
                   "UPDATE scores SET score = 'many'; UPDATE achievements SET progress = -1",
                   std::nullopt, 0.0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A world with no data folder (a tool's, a test's) keeps the record in
// memory for the run: no file, least of all in the working directory.
TEST_F(ProviderFileTest, WithoutADataFolderTheRecordStaysInMemory) {
    {
        pwtest::InWorkingDir here(dir.path());
        GameRun run("");
        run.SignIn();
        run.Score(750);
        run.Progress(40);
        EXPECT_EQ(run.ScoreOf(), 750);
        EXPECT_EQ(run.ProgressOf(), 40.0);
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_EQ(log.errors(), 0);
    auto next = NewRun();
    EXPECT_EQ(next->ScoreOf(), std::nullopt) << "nothing reached a file another run reads";
}

}  // namespace

namespace {

// SQLite reads a name starting with "file:" as an address whose options can
// name another file: the game-services record of a data folder named so is
// kept in that folder and nowhere else.
TEST(ProviderStorePath, AFolderNamedLikeAnAddressIsOnlyAFolder) {
    pwtest::TempDir dir;
    const std::string folder = "file:elsewhere?x=";
    const std::string path = folder + "/" + pw::kProviderStoreFile;
    {
        pwtest::InWorkingDir here(dir.path());
        std::filesystem::create_directory(folder);
        pwtest::LogCapture log;
        pw::ProviderStore::Record record;
        auto store = pw::ProviderStore::Open(path, &record);
        ASSERT_TRUE(store);
        store->SaveScore("board", 12);
        EXPECT_EQ(log.errors(), 0);
    }
    EXPECT_EQ(pwtest::EntriesBelow(dir.path()), (std::vector<std::string>{folder, path}));
}

}  // namespace
