// The engine's own cost per frame: walking components through every phase,
// scheduled calls and routines, with no physics or rendering; with the
// median and 99th-percentile frame.

#include <benchmark/benchmark.h>

#include "frame_times.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"

namespace {

struct Spinner : pw::Component {
    float angle = 0.0f;
    Spinner() {
        Expose("Tick", [this] { Invoke("Tick", 0.1f); });
    }
    void OnStart() override {
        Invoke("Tick", 0.1f);
        StartRoutine(Loop());
    }
    void OnFrame() override {
        angle += world().time().deltaTime * 90.0f;
        transform().SetLocalEulerAngles({0, angle, 0});
    }
    pw::Routine Loop() {
        for (;;)
            co_await pw::WaitSeconds(0.05f);
    }
};

void BM_Frame(benchmark::State& state) {
    pw::Log::SetStderrEnabled(false);
    pw::World world;
    for (int i = 0; i < state.range(0); ++i) {
        world.CreateObject("spinner")->AddComponent<Spinner>();
    }
    world.Frame(0.02);
    benchframes::FrameTimes times;
    for (auto _ : state)
        times.Time([&] { world.Frame(1.0 / 60.0); });
    times.Report(state, "us");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Frame)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
