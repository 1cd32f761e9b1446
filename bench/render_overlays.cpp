// A windowed frame (1280 x 720, or `--window WxH`) through the game's own
// display with a stand-in's overlay up over the menu: the rewarded video's
// countdown (shown again whenever it ends) and the house card, against the
// menu with nothing over it and a frame that only clears. Reports the mean,
// the median, the 99th-percentile and the longest frame. Needs a display
// (Xvfb) or SDL's offscreen driver:
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1920x1080x24 -noreset'
//   build/release/bench/bench_render_overlays
//       --benchmark_filter=overlay:2/   (0 clear-only, 1 the bare menu, 2 the countdown, 3 the
//       card)
//
// One case per process, as for the other windowed benchmarks.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "ads/ads_controller.hpp"
#include "frame_times.hpp"
#include "platform/core/world.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/splash/long_lived_adverts.hpp"
#include "window_bench.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
enum Case { kClearOnly = 0, kMenu = 1, kCountdown = 2, kCard = 3 };

// Keeps the overlay of the case on screen: a new showing as soon as the
// last one has ended. The countdown is the second service's, asked for
// directly, so that no reward panel of the menu opens under it.
void KeepShowing(pw::World& world, Case c) {
    if (c == kCountdown) {
        auto& second = world.Service<pw::SecondAdService>();
        second.SetReady(true);
        if (!second.showing()) second.Show();
    } else if (c == kCard) {
        if (auto* ads = AdsController::Ads.get(); ads && !ads->interstitialOnScreen())
            ads->ShowInterstitial();
    }
}

void BM_RenderOverlay(benchmark::State& state) {
    pw::World world;
    const auto display = benchwindow::Open(state, world, "pellwick-bench-render-overlays");
    if (!display) return;
    const auto c = static_cast<Case>(state.range(0));
    if (c == kClearOnly) {
        benchwindow::ClearOnly(world);
    } else {
        scenes::RegisterScenes(world);
        scenes::AddLongLivedAdverts(world);
        auto& network =
            dynamic_cast<pw::LocalAdNetwork&>(world.Service<pw::AdServices>().network());
        network.playerClosesCards = true;  // the card stays until closed
        network.interstitial.loadSeconds = 0.0;
        network.rewarded.loadSeconds = 0.0;
        world.LoadSceneNow("0_Menu");
    }
    for (int i = 0; i < 30; ++i) {
        world.Frame(kFrameSeconds);  // warm the glyph atlas and the meshes
        KeepShowing(world, c);
    }
    benchwindow::Warm(world, 0);
    benchframes::FrameTimes times;
    const double cpuStart = benchwindow::ProcessCpuSeconds();
    for (auto _ : state) {
        KeepShowing(world, c);
        times.Time([&] { world.Frame(kFrameSeconds); });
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
    state.counters["longest_ms"] = times.Quantile(1.0) * 1e3;
}
BENCHMARK(BM_RenderOverlay)
    ->ArgName("overlay")
    ->Arg(kClearOnly)
    ->Arg(kMenu)
    ->Arg(kCountdown)
    ->Arg(kCard)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(benchwindow::MinSeconds());

}  // namespace

int main(int argc, char** argv) {
    return benchwindow::RunBenchmarks(argc, argv);
}
