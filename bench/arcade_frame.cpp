// One whole headless frame of a game scene (hooks, physics, interface, rain)
// with a stone in flight: the Arcade in the level with the most scenery and rain
// (20) and in the first level, Time Attack and Distance; also as a share of a 60 Hz frame,
// with the median and 99th-percentile frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>

#include "frame_times.hpp"
#include "frontend/slingshot_rules.hpp"
#include "game_state/game_manager.hpp"
#include "match/game_controller.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/shooter.hpp"

namespace {

constexpr double kFrameSeconds = 0.02;
constexpr double kDisplayFrameMicroseconds = 1e6 / 60.0;

// The scenes of the modes besides the Arcade, for BM_ModeFrameStoneInFlight.
const char* const kModeScenes[] = {"2_TimeAttack", "3_DistanceKing"};
const char* const kSkipKeys[] = {PrefKeys::TimeSkipHelp, PrefKeys::DistanceSkipHelp};

struct Arcade {
    pw::World world;
    // `level` 0 and below: the Time Attack (0) or Distance (-1) scene.
    explicit Arcade(int level) {
        pw::Log::SetStderrEnabled(false);
        const auto folder = std::filesystem::temp_directory_path() / "pellwick-bench-arcade";
        std::filesystem::create_directories(folder);
        world.SetDataFolder(folder.string());
        const int mode = level > 0    ? frontend::kModeArcade
                         : level == 0 ? frontend::kModeTimeAttack
                                      : frontend::kModeDistance;
        // The slingshot the scene asks for, so no message panel is drawn.
        if (const auto sling = frontend::RequiredSlingshot(mode, level))
            world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
        world.prefs().SetInt(level > 0 ? PrefKeys::ArcadeSkipHelp : kSkipKeys[-level], 1);
        GameManager::Instance().selected_level = std::max(level, 0);
        scenes::RegisterScenes(world);
        world.LoadSceneNow(level > 0 ? "1_Arcade" : kModeScenes[-level]);
        for (int i = 0; i < 10; ++i)
            world.Frame(kFrameSeconds);
    }
    // A side-view launch high over the field: a long flight that ends in
    // the dead zone behind the targets.
    void Launch() {
        if (GameController* gc = GameController::data.get(); gc && gc->fpvMode)
            gc->SwitchViewMode();
        Shooter& s = *world.FindComponent<Shooter>();
        if (s.isArrowShooted || !s.currentArrow || !s.currentArrow->activeInHierarchy())
            s.SpawnArrow({54, 7, 0}, 1);
        s.ThrowForce = {-20, 40, 0};
        s.Shoot();
    }
};

void BM_ArcadeFrameStoneInFlight(benchmark::State& state) {
    Arcade arcade(static_cast<int>(state.range(0)));
    int frames = 0;
    arcade.Launch();
    benchframes::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] { arcade.world.Frame(kFrameSeconds); });
        if (++frames % 150 == 0) {
            state.PauseTiming();
            arcade.Launch();
            state.ResumeTiming();
        }
    }
    state.counters["share_of_60Hz_frame"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kDisplayFrameMicroseconds * 1e-6,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    times.Report(state, "us");
}
BENCHMARK(BM_ArcadeFrameStoneInFlight)->Arg(20)->Arg(1)->Unit(benchmark::kMicrosecond);
// The same frame in the Time Attack (0) and Distance (-1) scenes.
BENCHMARK(BM_ArcadeFrameStoneInFlight)
    ->Name("BM_ModeFrameStoneInFlight")
    ->Arg(0)
    ->Arg(-1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
