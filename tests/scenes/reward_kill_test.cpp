// Kill at a random instant of a reward: a child process runs the game's own
// code for one purchase, one level payout or one coin grant on a data
// folder, and is killed with SIGKILL at a random instant after it starts
// that write. Each time the folder must hold the state before it or the
// state after it, never a part of it: the coins with the bought flag, the
// coins with the unlock and the best score. A child that saw its write reach the disk must
// leave the new state.
//
// PW_KILL_TRIALS sets the number of trials of each kind (a few by default;
// scripts/kill_trials.sh runs hundreds).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "ads/reward_grant.hpp"
#include "frontend/purchase.hpp"
#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "persistence/data_file_format.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/files.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenes/scene_list.hpp"
#include "support/kill_trial.hpp"
#include "support/log_capture.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"

namespace {

using pw::PreferenceStore;

constexpr int kDefaultTrials = 6;
constexpr std::uint32_t kSeed = 20270102;
constexpr double kFrame = 0.02;
// Kills fall this long after the child starts its write, at most: a
// synchronous commit takes a millisecond or a few here, so about half the
// instants fall before it ends.
constexpr int kMaxKillDelayMicros = 4000;

// What the data folder holds of a reward.
struct Stored {
    int coins = 0;
    int unlock = 0;
    int sling2 = 0;
    int best = 0;  // the best score the next start reads
    bool operator==(const Stored&) const = default;
};

std::string Describe(const Stored& s) {
    return "coins " + std::to_string(s.coins) + ", unlock " + std::to_string(s.unlock) +
           ", Sling2Buy " + std::to_string(s.sling2) + ", best " + std::to_string(s.best);
}

Stored ReadFolder(const std::string& folder) {
    Stored s;
    {
        pwtest::LogCapture log;
        auto prefs = PreferenceStore::Open(pw::DataPath(folder, "preferences.db"));
        s.coins = prefs->GetInt(PrefKeys::TotalCash);
        s.unlock = prefs->GetInt(PrefKeys::unlock_level);
        s.sling2 = prefs->GetInt(PrefKeys::Sling2Buy);
        s.best = prefs->GetInt(PrefKeys::bs_arcade);
        EXPECT_EQ(log.errors(), 0) << log.lines().back().text;
    }
    // The settings file's, or the one a win stored with its reward when the
    // file has not caught up (the next start takes the larger).
    std::string error;
    if (const auto bytes = pw::ReadFileBytes(pw::DataPath(folder, IO::kFileName), &error)) {
        const DataFileDecodeResult decoded = DecodeDataFile(*bytes);
        EXPECT_TRUE(decoded.record) << decoded.error;
        if (decoded.record) s.best = std::max(s.best, decoded.record->bs_arcade);
    }
    return s;
}

// What the child tells the parent through the pipe: it is about to make its
// write (with the state that write leads to), or the write is on the disk.
struct Message {
    enum Kind : std::int32_t { Starting, Durable } kind;
    Stored after;
};

void Send(int fd, const Message& m) {
    if (write(fd, &m, sizeof m) != sizeof m) _exit(1);
}

// One kind of reward: how the child makes it, from the state it finds.
struct Kind {
    const char* name;
    // Sets the folder up before a trial (by a run that is not killed).
    std::function<void(PreferenceStore&)> prepare;
    // In the child: builds what the write needs, tells the parent the state
    // it leads to, makes it, and waits for the disk.
    std::function<void(pw::World&, const Stored&, int pipe)> run;
};

[[noreturn]] void RunChild(const Kind& kind, const std::string& folder, const Stored& before,
                           int pipe) {
    pwtest::LogCapture quiet;
    pwtest::ResetGameManager();
    pw::World world;
    world.SetDataFolder(folder);
    world.SetPrefs(PreferenceStore::Open(pw::DataPath(folder, "preferences.db")));
    scenes::RegisterScenes(world);
    kind.run(world, before, pipe);
    for (;;)
        pause();  // killed here at the latest
}

bool SettingsFlushed() {
    IO* io = IO::data.get();
    return !io || io->Flush();
}

const Kind kKinds[] = {
    {"Purchase",
     [](PreferenceStore& prefs) {
         // Enough coins, the slingshot not owned yet.
         prefs.SetInt(PrefKeys::Sling2Buy, 0);
         if (prefs.GetInt(PrefKeys::TotalCash) < frontend::kSling2Price)
             prefs.AddInt(PrefKeys::TotalCash, 1000);
     },
     [](pw::World& world, const Stored& before, int pipe) {
         Stored after = before;
         after.coins -= frontend::kSling2Price;
         after.sling2 = 1;
         Send(pipe, {Message::Starting, after});
         const auto ticket =
             frontend::StartPurchase(world.prefs(), frontend::kSling2Price, PrefKeys::Sling2Buy);
         std::string reason;
         if (world.prefs().Flush() && frontend::PurchaseOutcome(world.prefs(), ticket, &reason) ==
                                          frontend::PurchaseResult::Bought)
             Send(pipe, {Message::Durable, after});
     }},
    {"Grant", [](PreferenceStore&) {},
     [](pw::World& world, const Stored& before, int pipe) {
         Stored after = before;
         after.coins += reward::kCoins;
         Send(pipe, {Message::Starting, after});
         reward::Grant(world, RewardPurpose::Coins);
         if (world.prefs().Flush()) Send(pipe, {Message::Durable, after});
     }},
    {"Payout",
     [](PreferenceStore& prefs) {
         prefs.SetInt(PrefKeys::ArcadeSkipHelp, 1);
         // Level 20 won: start again from level 1 (the unlock stays).
     },
     [](pw::World& world, const Stored& before, int pipe) {
         const int level = before.unlock % 20 + 1;
         GameManager::Instance().selected_level = level;
         if (const auto required = frontend::RequiredSlingshot(frontend::kModeArcade, level))
             world.prefs().SetInt(PrefKeys::SlingShot, required->slingshot);
         if (!world.prefs().Flush() || !world.LoadSceneNow("1_Arcade")) _exit(2);
         world.Frame(kFrame);
         world.Frame(kFrame);
         ControllerArcade* arcade = world.FindComponent<ControllerArcade>().get();
         if (!arcade || !SettingsFlushed()) _exit(2);
         // One hit worth the whole level and a new best score; the next
         // frame decides the win.
         const int score = std::max(arcade->LevelScore, before.best + 1);
         Stored after = before;
         after.coins += arcade->LevelScore;
         after.unlock = std::max(before.unlock, level);
         after.best = std::max(before.best, score);
         Send(pipe, {Message::Starting, after});
         arcade->AddScore(score - arcade->score);
         world.Frame(kFrame);
         if (world.prefs().Flush() && SettingsFlushed()) Send(pipe, {Message::Durable, after});
     }},
};

void PrintTo(const Kind& kind, std::ostream* os) {
    *os << kind.name;
}

class KillDuringAReward : public ::testing::TestWithParam<Kind> {};

TEST_P(KillDuringAReward, LeavesTheOldOrTheNewStateNeverAPart) {
    const Kind& kind = GetParam();
    pwtest::TempDir dir;
    const std::string folder = dir.path().string();
    std::mt19937 random(kSeed);
    std::uniform_int_distribution<int> delay(0, kMaxKillDelayMicros);
    const int trials = pwtest::KillTrials(kDefaultTrials);
    int oldStates = 0;
    int newStates = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(std::string(kind.name) + " trial " + std::to_string(trial));
        {
            pwtest::LogCapture quiet;
            auto prefs = PreferenceStore::Open(pw::DataPath(folder, "preferences.db"));
            kind.prepare(*prefs);
            ASSERT_TRUE(prefs->Flush());
        }
        const Stored before = ReadFolder(folder);
        pwtest::KilledChild child([&](int pipe) { RunChild(kind, folder, before, pipe); });
        ASSERT_TRUE(child.running()) << "no child process";
        Message m{};
        const bool started = child.Receive(m);
        if (started) std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        const bool killed = child.Kill();
        ASSERT_TRUE(started) << "the child ended before its write";
        ASSERT_TRUE(killed) << "the child ended on its own";
        const Stored after = m.after;
        bool durable = false;
        while (child.Receive(m))
            durable = durable || m.kind == Message::Durable;

        const Stored now = ReadFolder(folder);
        const bool isOld = now == before;
        const bool isNew = now == after;
        EXPECT_TRUE(isOld || isNew)
            << Describe(now) << " is neither the old state (" << Describe(before)
            << ") nor the new one (" << Describe(after) << ")";
        if (durable) {
            EXPECT_TRUE(isNew) << "a write reported on disk was lost";
        }
        oldStates += isOld;
        newStates += isNew;
        if (HasFailure()) break;
    }
    std::printf("kill test (%s): %d trials, %d left the old state, %d the new one\n", kind.name,
                trials, oldStates, newStates);
}

INSTANTIATE_TEST_SUITE_P(Kinds, KillDuringAReward, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
