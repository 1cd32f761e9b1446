// A windowed frame of "1_Arcade" (1280 x 720, or `--window WxH`) in the
// level with the most pieces, with every breakable broken and the pieces
// kept (the first second after the break, started again every second by
// breaking a fresh scene), against a frame that only clears. Counters: the
// median and 99th-percentile frame, the renderer's draw calls, meshes drawn
// and triangles of the last frame measured.
// Needs a display (Xvfb) or SDL's offscreen driver:
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1920x1080x24 -noreset'
//   build/release/bench/bench_render_broken
//
// `--shots DIR` (first, or after `--window WxH`) writes, with a fixed
// seed, the scene before the break and 0.1, 0.5 and 3 s after it as
// DIR/broken_*.png instead of measuring: to compare what the renderer draws
// before and after a change.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "broken_level.hpp"
#include "frame_times.hpp"
#include "platform/device/random.hpp"
#include "platform/render/renderer.hpp"
#include "window_bench.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// Frames measured after each break before the scene is broken afresh.
constexpr int kFramesPerBreak = 60;
enum Scene { kClearOnly = 0, kAllBroken = 1 };

void BM_RenderBroken(benchmark::State& state) {
    pw::World world;
    const auto display = benchwindow::Open(state, world, "pellwick-bench-render-broken");
    if (!display) return;
    const auto scene = static_cast<Scene>(state.range(0));
    const int level = brokenlevel::HeaviestLevel();
    auto begin = [&] {
        if (scene == kClearOnly) {
            benchwindow::ClearOnly(world);
        } else {
            brokenlevel::Load(world, level);
        }
        for (int i = 0; i < 30; ++i)
            world.Frame(kFrameSeconds);
        if (scene == kAllBroken) brokenlevel::BreakAll(world);
        world.Frame(kFrameSeconds);
    };
    begin();
    int frames = 0;
    benchframes::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] { world.Frame(kFrameSeconds); });
        if (scene == kAllBroken && ++frames % kFramesPerBreak == 0) {
            state.PauseTiming();
            begin();
            state.ResumeTiming();
        }
    }
    const pw::Renderer::Stats& stats = display->renderer().stats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshDraws;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["level"] = scene == kAllBroken ? level : 0;
    times.Report(state, "ms");
}
BENCHMARK(BM_RenderBroken)
    ->ArgName("scene")
    ->Arg(kClearOnly)
    ->Arg(kAllBroken)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(benchwindow::MinSeconds());

// The pictures for `--shots DIR`; false when no window opens.
bool WriteShots(const std::string& folder) {
    constexpr std::uint64_t kSeed = 7;
    constexpr int kShotFrames[] = {6, 30, 180};  // after the break
    pw::Random::Seed(kSeed);
    pw::World world;
    std::string why;
    const auto display = benchwindow::OpenWindow(world, "pellwick-bench-shots", &why);
    if (!display) {
        std::fprintf(stderr, "no window: %s\n", why.c_str());
        return false;
    }
    brokenlevel::Load(world, brokenlevel::HeaviestLevel());
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrameSeconds);
    display->SaveScreenshot(folder + "/broken_before.png");
    brokenlevel::BreakAll(world);
    int done = 0;
    for (const int at : kShotFrames) {
        for (; done < at; ++done)
            world.Frame(kFrameSeconds);
        display->SaveScreenshot(folder + "/broken_" + std::to_string(at) + "f.png");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!benchwindow::TakeWindowSize(argc, argv, benchwindow::WindowSize())) return 2;
    if (argc >= 3 && std::strcmp(argv[1], "--shots") == 0) return WriteShots(argv[2]) ? 0 : 1;
    return benchwindow::RunBenchmarks(argc, argv);
}
