// Kill at a random instant: a child process runs the settings component and
// the preference store, saving a new state over and over, and is killed with
// SIGKILL at seeded random instants. Each time, both files must hold one
// whole state (never a mix, never nothing), no older than the last one the
// child saw reach the disk, and the next start must load it.
//
// PW_KILL_TRIALS sets the number of trials (scripts/kill_trials.sh).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <thread>

#include "persistence/data_file_format.hpp"
#include "persistence/io.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/files.hpp"
#include "platform/storage/preference_store.hpp"
#include "support/kill_trial.hpp"
#include "support/log_capture.hpp"
#include "support/temp_dir.hpp"

namespace {

using pw::PreferenceStore;

constexpr int kDefaultTrials = 200;
constexpr std::uint32_t kSeed = 20261223;
// The child is killed this long after it starts, at most: long enough to
// cover its start, many saves, and the instants in between.
constexpr int kMaxKillDelayMicros = 25000;
// Every this many saves the child waits for the disk and reports it.
constexpr int kSavesPerFlush = 4;

// State number k as the settings file holds it: every field depends on k,
// so a file mixing two states matches neither.
IODataFile StateOf(std::int32_t k) {
    return {1.0f + static_cast<float>(k % 100) * 0.01f,
            static_cast<float>(k % 10) / 10.0f,
            static_cast<float>(k % 7) / 7.0f,
            k,
            -k,
            static_cast<float>(k) * 0.5f};
}

// What the child tells the parent through a pipe.
struct Message {
    std::int32_t issued;   // the state it is saving now
    std::int32_t durable;  // the newest state it saw reach the disk (-1: none yet)
};

[[noreturn]] void RunChild(const std::string& folder, int pipeOut) {
    pwtest::LogCapture quiet;
    pw::World world;
    world.SetDataFolder(folder);
    world.SetPrefs(PreferenceStore::Open(pw::DataPath(folder, "preferences.db")));
    auto io = world.CreateObject("IO")->AddComponent<IO>();
    std::int32_t durable = -1;
    for (std::int32_t k = io->bs_arcade + 1;; ++k) {
        const Message issued{k, durable};
        if (write(pipeOut, &issued, sizeof issued) != sizeof issued) _exit(1);
        const IODataFile state = StateOf(k);
        io->sensivity = state.sensivity;
        io->music_volume = state.music_volume;
        io->sound_volume = state.sound_volume;
        io->bs_arcade = state.bs_arcade;
        io->bs_time = state.bs_time;
        io->bs_distance = state.bs_distance;
        io->Save();
        world.prefs().Apply(PreferenceStore::Group().SetInt("TotalCash", k).SetInt("BestScore", k));
        if (k % kSavesPerFlush == 0 && io->Flush() && world.prefs().Flush()) durable = k;
    }
}

// The state number the files hold, after checking each holds a whole one.
std::int32_t StateOnDisk(const std::string& folder) {
    std::string error;
    const auto bytes = pw::ReadFileBytes(pw::DataPath(folder, IO::kFileName), &error);
    EXPECT_TRUE(bytes) << error;
    if (!bytes) return -1;
    const DataFileDecodeResult decoded = DecodeDataFile(*bytes);
    EXPECT_TRUE(decoded.record) << decoded.error;
    if (!decoded.record) return -1;
    const std::int32_t k = decoded.record->bs_arcade;
    EXPECT_EQ(*decoded.record, StateOf(k)) << "a settings file mixing states";
    return k;
}

TEST(KillAtARandomInstant, FilesHoldTheOldOrTheNewStateNeverAMix) {
    pwtest::TempDir dir;
    const std::string folder = dir.path().string();
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayMicros);
    // State 0, written by a run that was not killed.
    {
        pwtest::LogCapture quiet;
        std::string error;
        ASSERT_TRUE(pw::WriteFileAtomic(pw::DataPath(folder, IO::kFileName),
                                        EncodeDataFile(StateOf(0)), &error))
            << error;
        auto store = PreferenceStore::Open(pw::DataPath(folder, "preferences.db"));
        store->Apply(PreferenceStore::Group().SetInt("TotalCash", 0).SetInt("BestScore", 0));
        ASSERT_TRUE(store->Flush());
    }
    // The state each file held before the trial.
    std::int32_t previousSettings = 0;
    std::int32_t previousCoins = 0;
    const int trials = pwtest::KillTrials(kDefaultTrials);
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        pwtest::KilledChild child([&](int pipe) { RunChild(folder, pipe); });
        ASSERT_TRUE(child.running()) << "no child process";
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ASSERT_TRUE(child.Kill()) << "the child ended on its own";

        std::int32_t issued = -1;
        std::int32_t durable = -1;
        Message m{};
        while (child.Receive(m)) {
            issued = m.issued;
            durable = m.durable;
        }

        const std::int32_t settings = StateOnDisk(folder);
        std::int32_t coins = -1;
        std::int32_t best = -1;
        {
            pwtest::LogCapture log;
            auto store = PreferenceStore::Open(pw::DataPath(folder, "preferences.db"));
            coins = store->GetInt("TotalCash", -1);
            best = store->GetInt("BestScore", -1);
            EXPECT_EQ(log.errors(), 0) << log.lines().back().text;
        }
        EXPECT_EQ(coins, best) << "a group of preference writes was torn";
        const struct {
            const char* file;
            std::int32_t now;
            std::int32_t before;
        } files[] = {{"settings", settings, previousSettings},
                     {"preferences", coins, previousCoins}};
        // The child numbers its states on from the settings file's.
        const std::int32_t first = previousSettings + 1;
        for (const auto& f : files) {
            SCOPED_TRACE(f.file);
            const bool old = f.now == f.before;
            const bool saved = issued >= first && f.now >= first && f.now <= issued;
            EXPECT_TRUE(old || saved)
                << "state " << f.now << " is neither the old one (" << f.before
                << ") nor one the child saved (" << first << " to " << issued << ")";
            EXPECT_GE(f.now, durable) << "a state reported on disk was lost";
        }
        if (HasFailure()) return;
        previousSettings = settings;
        previousCoins = coins;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("preferences.db.corrupt-1")));
    EXPECT_FALSE(std::filesystem::exists(dir.file(std::string(IO::kFileName) + ".corrupt-1")));
    std::printf("kill test (settings save): %d trials, the files reached state %d\n", trials,
                previousSettings);
}

}  // namespace
