// One whole headless frame of the test range (hooks, physics, interface)
// with a stone in flight, and the same frame with the stone loaded and idle,
// without and with the interface's draw list being built; each with the
// median and 99th-percentile frame.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "frame_times.hpp"
#include "match/game_controller.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/shooter.hpp"

namespace {

struct Range {
    pw::World world;
    Range() {
        pw::Log::SetStderrEnabled(false);
        const auto folder = std::filesystem::temp_directory_path() / "pellwick-bench";
        std::filesystem::create_directories(folder);
        world.SetDataFolder(folder.string());
        scenes::RegisterScenes(world);
        world.LoadSceneNow("range");
        for (int i = 0; i < 10; ++i)
            world.Frame(0.02);
    }
    Shooter& shooter() { return *world.FindComponent<Shooter>(); }
    // A side-view launch high over the field: a long flight.
    void Launch() {
        if (GameController* gc = GameController::data.get(); gc && gc->fpvMode)
            gc->SwitchViewMode();
        Shooter& s = shooter();
        // Load a stone only when the range has not already loaded one.
        if (s.isArrowShooted || !s.currentArrow || !s.currentArrow->activeInHierarchy()) {
            s.SpawnArrow({44, 8, 0}, 1);
        }
        s.ThrowForce = {-20, 40, 0};
        s.Shoot();
    }
};

void BM_RangeFrameStoneInFlight(benchmark::State& state) {
    Range range;
    int frames = 0;
    range.Launch();
    benchframes::FrameTimes times;
    for (auto _ : state) {
        times.Time([&] { range.world.Frame(0.02); });
        // A flight lasts about 8 s; launch again well before it ends.
        if (++frames % 200 == 0) {
            state.PauseTiming();
            range.Launch();
            state.ResumeTiming();
        }
    }
    times.Report(state, "us");
}
BENCHMARK(BM_RangeFrameStoneInFlight);

void BM_RangeFrameIdle(benchmark::State& state) {
    Range range;
    benchframes::FrameTimes times;
    for (auto _ : state)
        times.Time([&] { range.world.Frame(0.02); });
    times.Report(state, "us");
}
BENCHMARK(BM_RangeFrameIdle);

// The idle frame as a window draws it: the interface's draw list is built
// (text layouts kept from frame to frame), short of the GL work itself.
void BM_RangeFrameIdleWithInterface(benchmark::State& state) {
    Range range;
    range.world.SetRenderer([&] { range.world.Service<pw::DrawList2D>().Refresh(); });
    benchframes::FrameTimes times;
    for (auto _ : state)
        times.Time([&] { range.world.Frame(0.02); });
    times.Report(state, "us");
}
BENCHMARK(BM_RangeFrameIdleWithInterface);

}  // namespace

BENCHMARK_MAIN();
