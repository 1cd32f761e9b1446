// A windowed frame of "1_Arcade" (1280 x 720, or `--window WxH`) through
// the game's own display (GL renderer, interface, swap), in the level with
// the most scenery and rain (20) in both views, in level 1 (the board alone)
// and level 17 (scenery, no rain), Time Attack and Distance, against a frame
// that only clears; with the median and 99th-percentile frame.
// Needs a display (Xvfb) or SDL's offscreen driver; one case per process:
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1920x1080x24 -noreset'
//   build/release/bench/bench_render_arcade
//       --benchmark_filter=scene:1/level:20/

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "frame_times.hpp"
#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "match/game_controller.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/shooter.hpp"
#include "window_bench.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
enum Scene { kClearOnly = 0, kFirstPerson = 1, kSideViewInFlight = 2 };

void Launch(pw::World& world) {
    Shooter& s = *world.FindComponent<Shooter>();
    if (s.isArrowShooted || !s.currentArrow || !s.currentArrow->activeInHierarchy())
        s.SpawnArrow({54, 7, 0}, 1);
    s.ThrowForce = {-20, 40, 0};
    s.Shoot();
}

void BM_RenderArcade(benchmark::State& state) {
    pw::World world;
    const auto display = benchwindow::Open(state, world, "pellwick-bench-render-arcade");
    if (!display) return;
    const auto scene = static_cast<Scene>(state.range(0));
    if (scene == kClearOnly) {
        benchwindow::ClearOnly(world);
    } else {
        // Level 0 and below: the Time Attack (0) and Distance (-1) scenes.
        const int level = static_cast<int>(state.range(1));
        const char* const modeScenes[] = {"2_TimeAttack", "3_DistanceKing"};
        const char* const skipKeys[] = {PrefKeys::TimeSkipHelp, PrefKeys::DistanceSkipHelp};
        const int mode = level > 0    ? frontend::kModeArcade
                         : level == 0 ? frontend::kModeTimeAttack
                                      : frontend::kModeDistance;
        if (const auto sling = frontend::RequiredSlingshot(mode, level))
            world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
        world.prefs().SetInt(level > 0 ? PrefKeys::ArcadeSkipHelp : skipKeys[-level], 1);
        GameManager::Instance().selected_level = std::max(level, 0);
        scenes::RegisterScenes(world);
        world.LoadSceneNow(level > 0 ? "1_Arcade" : modeScenes[-level]);
    }
    benchwindow::Warm(world, 60);  // warm caches, fill the rain
    if (scene == kSideViewInFlight) {
        GameController::data->SwitchViewMode();
        Launch(world);
    }
    int frames = 0;
    benchframes::FrameTimes times;
    const double cpuStart = benchwindow::ProcessCpuSeconds();
    for (auto _ : state) {
        times.Time([&] { world.Frame(kFrameSeconds); });
        if (scene == kSideViewInFlight && ++frames % 150 == 0) Launch(world);
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] =
        (benchwindow::ProcessCpuSeconds() - cpuStart) * 1e3 /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    benchwindow::ReportRenderer(state, *display, world);
    // PW_BENCH_SCREENSHOT=FILE: the last frame, to look at what was measured.
    if (const char* shot = std::getenv("PW_BENCH_SCREENSHOT")) display->SaveScreenshot(shot);
    times.Report(state, "ms");
}
BENCHMARK(BM_RenderArcade)
    ->ArgNames({"scene", "level"})
    ->Args({kClearOnly, 0})
    ->Args({kFirstPerson, 20})
    ->Args({kSideViewInFlight, 20})
    ->Args({kFirstPerson, 1})
    ->Args({kFirstPerson, 17})
    ->Args({kFirstPerson, 0})
    ->Args({kFirstPerson, -1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(benchwindow::MinSeconds());

}  // namespace

int main(int argc, char** argv) {
    return benchwindow::RunBenchmarks(argc, argv);
}
