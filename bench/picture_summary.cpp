// What deciding whether a window frame rests costs on its own: taking down
// the picture a frame would draw and comparing it with the one kept, headless,
// in the menu, in Arcade level 1 and in level 20 (rain, the most to draw),
// beside the headless frame of the same scene. The interface's list is built
// once per frame by whichever comes first, the summary or the renderer, so
// its cost is not counted here: what is counted is the camera queues and
// the comparison, which a drawn frame's renderer builds once more.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/picture_summary.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenes/scene_list.hpp"

namespace {

// 0: the menu; otherwise that Arcade level.
void Load(pw::World& world, int level) {
    pw::Log::SetStderrEnabled(false);
    const auto folder = std::filesystem::temp_directory_path() / "pellwick-bench-picture";
    std::filesystem::create_directories(folder);
    world.SetDataFolder(folder.string());
    world.Service<pw::Screen>() = {1280, 720};
    scenes::RegisterScenes(world);
    if (level == 0) {
        world.LoadSceneNow("0_Menu");
    } else {
        world.prefs().SetInt(PrefKeys::ArcadeSkipHelp, 1);
        if (const auto sling = frontend::RequiredSlingshot(frontend::kModeArcade, level))
            world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
        GameManager::Instance().selected_level = level;
        world.LoadSceneNow("1_Arcade");
    }
    for (int i = 0; i < 30; ++i)
        world.Frame(1.0 / 60.0);
}

void BM_Summary(benchmark::State& state) {
    pw::World world;
    Load(world, static_cast<int>(state.range(0)));
    pw::PictureSummary summary;
    bool same = false;
    for (auto _ : state) {
        summary.Capture(world);
        same = summary.SameAsKept();
        summary.Keep();
        benchmark::DoNotOptimize(same);
    }
}

// The frame it is added to: the scene's headless frame (hooks and physics,
// no drawing).
void BM_FrameWithout(benchmark::State& state) {
    pw::World world;
    Load(world, static_cast<int>(state.range(0)));
    for (auto _ : state)
        world.Frame(1.0 / 60.0);
}

BENCHMARK(BM_Summary)->ArgName("level")->Arg(0)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithout)
    ->ArgName("level")
    ->Arg(0)
    ->Arg(1)
    ->Arg(20)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
