// A windowed frame of the front end (1280 x 720, or `--window WxH`) through
// the game's own display (GL renderer, interface, swap): the main menu idle,
// the menu with the store's three turning slingshots, and the splash,
// against a frame that only clears; with the median and 99th-percentile
// frame (PW_BENCH_SCREENSHOT=FILE saves the last one). Needs a display
// (Xvfb) or SDL's offscreen driver:
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1920x1080x24 -noreset'
//   build/release/bench/bench_render_menu
//       --benchmark_filter=scene:1/   (the menu; 0 clear-only, 2 the store, 3 the splash)
//
// One scene per process: a fourth window opened in the same process has
// failed to find the X display.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include <filesystem>

#include "frame_times.hpp"
#include "frontend/menu_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"
#include "scenes/scene_list.hpp"
#include "window_bench.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
enum Scene { kClearOnly = 0, kMenu = 1, kMenuStore = 2, kSplash = 3 };

void BM_RenderMenu(benchmark::State& state) {
    pw::World world;
    const auto display = benchwindow::Open(state, world, "pellwick-bench-render-menu");
    if (!display) return;
    const auto scene = static_cast<Scene>(state.range(0));
    if (scene == kClearOnly) {
        benchwindow::ClearOnly(world);
    } else {
        scenes::RegisterScenes(world);
        world.LoadSceneNow(scene == kSplash ? "Splash" : "0_Menu");
    }
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrameSeconds);  // warm the glyph atlas and the meshes
    if (scene == kMenuStore) MenuController::data->Button_Shop_Open();
    benchwindow::Warm(world, 0);
    benchframes::FrameTimes times;
    const double cpuStart = benchwindow::ProcessCpuSeconds();
    for (auto _ : state) {
        times.Time([&] { world.Frame(kFrameSeconds); });
        // Stay on the splash: its scheduled load would replace it.
        if (scene == kSplash && world.activeSceneName() != "Splash") world.LoadScene("Splash");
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
BENCHMARK(BM_RenderMenu)
    ->ArgName("scene")
    ->Arg(kClearOnly)
    ->Arg(kMenu)
    ->Arg(kMenuStore)
    ->Arg(kSplash)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(benchwindow::MinSeconds());

}  // namespace

int main(int argc, char** argv) {
    return benchwindow::RunBenchmarks(argc, argv);
}
