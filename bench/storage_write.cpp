// What the game's thread pays for one preference write and one settings
// save (the writer threads do the disk work), and how long a value takes
// from being set to being on the disk.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "persistence/io.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

constexpr int kRepetitions = 7;

// A data folder of its own, removed afterwards.
struct Folder {
    std::string path;
    Folder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pellwick-bench-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The game's thread: one write of a new coin balance, as a purchase or a
// reward makes it.
void BM_PreferenceWrite(benchmark::State& state) {
    pw::Log::SetStderrEnabled(false);
    Folder folder;
    auto store = pw::PreferenceStore::Open(pw::DataPath(folder.path, "preferences.db"));
    int coins = 0;
    for (auto _ : state)
        store->SetInt("TotalCash", ++coins);
    store->Flush();
}
BENCHMARK(BM_PreferenceWrite)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// One save of the settings, as a new best score makes it; with `durable`,
// also the wait until it is on the disk.
void SaveSettings(benchmark::State& state, bool durable) {
    pw::Log::SetStderrEnabled(false);
    Folder folder;
    pw::World world;
    world.SetDataFolder(folder.path);
    auto io = world.CreateObject("IO")->AddComponent<IO>();
    for (auto _ : state) {
        ++io->bs_arcade;
        io->Save();
        if (durable) io->Flush();
    }
    io->Flush();
}

// The game's thread: one save.
void BM_SettingsSave(benchmark::State& state) {
    SaveSettings(state, false);
}
BENCHMARK(BM_SettingsSave)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

// From set to durable: a write, then waiting until it is on the disk.
void BM_PreferenceSetToDurable(benchmark::State& state) {
    pw::Log::SetStderrEnabled(false);
    Folder folder;
    auto store = pw::PreferenceStore::Open(pw::DataPath(folder.path, "preferences.db"));
    int coins = 0;
    for (auto _ : state) {
        store->SetInt("TotalCash", ++coins);
        store->Flush();
    }
}
BENCHMARK(BM_PreferenceSetToDurable)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_SettingsSaveToDurable(benchmark::State& state) {
    SaveSettings(state, true);
}
BENCHMARK(BM_SettingsSaveToDurable)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
