// What the game's thread pays for one report to the local game-services
// provider, which saves to its own file in the same call: a report that
// raises the record (one small transaction), and one that repeats it (no
// write). TMPDIR chooses the disk the data folder is on.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/local_game_services.hpp"

namespace {

constexpr int kRepetitions = 7;
constexpr double kFrame = 1.0 / 60.0;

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

// `raises`: every report beats the last (a save each time); otherwise the
// same score again (the record stands, nothing is written).
void ProviderReport(benchmark::State& state, bool raises) {
    pw::Log::SetStderrEnabled(false);
    Folder folder;
    pw::World world;
    world.SetDataFolder(folder.path);
    pw::LocalGameServices provider(world);
    provider.signInSeconds = 0.0;
    provider.Activate();
    provider.Authenticate(nullptr, {});
    world.Frame(kFrame);
    world.Frame(kFrame);
    std::int64_t score = 1;
    long reports = 0;
    for (auto _ : state) {
        provider.ReportScore(raises ? ++score : score, "board", nullptr);
        // Let the answers go now and then, off the clock.
        if (++reports % 256 == 0) {
            state.PauseTiming();
            world.Frame(kFrame);
            state.ResumeTiming();
        }
    }
}

void BM_ProviderReportRaisingTheRecord(benchmark::State& state) {
    ProviderReport(state, true);
}
BENCHMARK(BM_ProviderReportRaisingTheRecord)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_ProviderReportRepeated(benchmark::State& state) {
    ProviderReport(state, false);
}
BENCHMARK(BM_ProviderReportRepeated)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
