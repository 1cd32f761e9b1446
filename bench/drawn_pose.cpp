// What drawing between physics steps costs per body: recording each step's
// pose and working out the drawn pose at render time, for bodies at the root
// and one level down (a stone's model under its body). It must stay far
// below a microsecond a body so that it never shows in a frame's time.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/world.hpp"

namespace {

struct Bodies {
    pw::World world;
    std::vector<pw::Ref<pw::SceneObject>> drawn;

    explicit Bodies(int count) {
        for (int i = 0; i < count; ++i) {
            auto body = world.CreateObject("body");
            auto model = world.CreateObject("model", body);
            model->transform().SetLocalPosition({0, 0.1f, 0});
            drawn.push_back(model);
        }
        world.Frame(pw::Time::kFixedDeltaTime);
        // Every body moved by the last step, so each is drawn between two poses.
        for (auto& model : drawn)
            model->parent()->transform().Translate({1, 0, 0});
        for (const auto& o : world.objects())
            o->transform().RecordPhysicsStep();
    }
};

void BM_RecordStep(benchmark::State& state) {
    Bodies bodies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& o : bodies.world.objects())
            o->transform().RecordPhysicsStep();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordStep)->Arg(100)->Arg(1000);

void BM_DrawnPoseOfAChild(benchmark::State& state) {
    Bodies bodies(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (const auto& model : bodies.drawn) {
            pw::Vector3 position;
            pw::Quaternion rotation;
            model->transform().DrawnPose(position, rotation);
            benchmark::DoNotOptimize(position);
            benchmark::DoNotOptimize(rotation);
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawnPoseOfAChild)->Arg(100)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
