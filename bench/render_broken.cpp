// A windowed frame of "1_Arcade" at 1280 x 720 in the level with the most
// pieces (9), with every breakable broken and the pieces kept, against a
// frame that only clears. Needs a display (Xvfb) or SDL's offscreen driver:
//
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x720x24' build/release/bench/bench_render_broken

#include <benchmark/benchmark.h>

#include <filesystem>

#include "match/state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenery/destruction.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/arrow.hpp"
#include "window_bench.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kHeaviestLevel = 9;
enum Scene { kClearOnly = 0, kAllBroken = 1 };

void BM_RenderBroken(benchmark::State& state) {
    pw::World world;
    const auto display = benchwindow::Open(state, world, "pellwick-bench-render-broken");
    if (!display) return;
    const auto scene = static_cast<Scene>(state.range(0));
    if (scene == kClearOnly) {
        benchwindow::ClearOnly(world);
    } else {
        world.prefs().SetInt(PrefKeys::ArcadeSkipHelp, 1);
        GameManager::Instance().selected_level = kHeaviestLevel;
        scenes::RegisterScenes(world);
        world.LoadSceneNow("1_Arcade");
    }
    for (int i = 0; i < 30; ++i)
        world.Frame(kFrameSeconds);
    if (scene == kAllBroken) {
        for (const auto& o : world.FindAllWithTag(Arrow::kTagPickup)) {
            if (auto parts = o->GetComponent<destruction>()) {
                parts->DestroyAftertime = false;
                parts->Crushing();
            }
        }
        world.Frame(kFrameSeconds);
    }
    for (auto _ : state)
        world.Frame(kFrameSeconds);
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderBroken)
    ->ArgName("scene")
    ->Arg(kClearOnly)
    ->Arg(kAllBroken)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
