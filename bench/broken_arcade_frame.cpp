// A headless frame of "1_Arcade" in the level with the most pieces, with
// every breakable broken and the pieces kept: just after the break (the
// pieces flying apart), one second later (landing, tumbling) and five
// seconds later (at rest: they should be asleep), against the same level
// untouched. Each broken phase measures a window of frames at its moment
// after the break and then starts again from a fresh scene, so every
// iteration sees the same moment; "p50_us" and "p99_us" are the median and
// the 99th-percentile frame, "awake" the pieces still moving at the
// window's end, "awake_at_moment" those still moving at the phase's moment
// itself (one second after the break for the second phase), of those
// "flying_at_moment" the ones that have not landed yet, "chunks" all of
// them; five seconds after the break, "sleep_after_landing_p90_s" and
// "..._max_s" time each piece from its landing to its sleep.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "broken_level.hpp"
#include "frame_times.hpp"

namespace {

constexpr double kFrameSeconds = 0.02;
// Frames measured at each moment, and each moment's frames after the break.
constexpr int kWindowFrames = 25;
enum Phase { kUntouched = 0, kAtBreak = 1, kOneSecond = 2, kFiveSeconds = 3 };
constexpr int kFramesAfterBreak[] = {0, 0, 50, 250};

struct Arcade {
    pw::World world;
    std::vector<pw::Ref<destruction>> broken;
    brokenlevel::SleepAfterLanding sleeps;
    Arcade(int level, Phase phase) {
        pw::Log::SetStderrEnabled(false);
        const auto folder = std::filesystem::temp_directory_path() / "pellwick-bench-broken";
        std::filesystem::create_directories(folder);
        world.SetDataFolder(folder.string());
        brokenlevel::Load(world, level);
        Run(10);
        if (phase == kUntouched) return;
        broken = brokenlevel::BreakAll(world);
        for (int i = 0; i < kFramesAfterBreak[phase]; ++i) {
            world.Frame(kFrameSeconds);
            sleeps.Note(world, broken);
        }
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kFrameSeconds);
    }
};

void BM_BrokenArcadeFrame(benchmark::State& state) {
    const auto phase = static_cast<Phase>(state.range(0));
    const int level = brokenlevel::HeaviestLevel();
    auto arcade = std::make_unique<Arcade>(level, phase);
    const int chunks = brokenlevel::ChunkCount(arcade->broken);
    long awakeSum = 0, windows = 0;
    long awakeAtMomentSum = brokenlevel::AwakeChunks(arcade->broken), scenes = 1;
    long flyingAtMomentSum = brokenlevel::FlyingChunks(arcade->broken);
    const double sleepP90 = arcade->sleeps.Quantile(0.9), sleepMax = arcade->sleeps.Quantile(1.0);
    benchframes::FrameTimes times;
    int inWindow = 0;
    for (auto _ : state) {
        state.SetIterationTime(times.Time([&] { arcade->world.Frame(kFrameSeconds); }));
        if (phase != kUntouched && ++inWindow == kWindowFrames) {
            inWindow = 0;
            awakeSum += brokenlevel::AwakeChunks(arcade->broken);
            ++windows;
            arcade = std::make_unique<Arcade>(level, phase);
            awakeAtMomentSum += brokenlevel::AwakeChunks(arcade->broken);
            flyingAtMomentSum += brokenlevel::FlyingChunks(arcade->broken);
            ++scenes;
        }
    }
    times.Report(state, "us");
    state.counters["level"] = level;
    state.counters["chunks"] = chunks;
    state.counters["awake"] =
        windows > 0 ? static_cast<double>(awakeSum) / static_cast<double>(windows) : 0.0;
    state.counters["awake_at_moment"] =
        static_cast<double>(awakeAtMomentSum) / static_cast<double>(scenes);
    state.counters["flying_at_moment"] =
        static_cast<double>(flyingAtMomentSum) / static_cast<double>(scenes);
    if (phase == kFiveSeconds) {
        state.counters["sleep_after_landing_p90_s"] = sleepP90;
        state.counters["sleep_after_landing_max_s"] = sleepMax;
    }
}
BENCHMARK(BM_BrokenArcadeFrame)
    ->ArgName("phase")
    ->Arg(kUntouched)
    ->Arg(kAtBreak)
    ->Arg(kOneSecond)
    ->Arg(kFiveSeconds)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
