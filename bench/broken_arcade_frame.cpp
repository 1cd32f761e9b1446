// A headless frame of "1_Arcade" with every breakable of the level broken:
// just after the break (all pieces loose and flying) and once they have
// come to rest (asleep), against the same level untouched.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "match/state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenery/destruction.hpp"
#include "scenes/scene_list.hpp"
#include "slingshot/arrow.hpp"

namespace {

constexpr double kFrameSeconds = 0.02;
// Level 9: thirteen bottles on shelves, the most pieces of any level.
constexpr int kHeaviestLevel = 9;

struct Arcade {
    pw::World world;
    explicit Arcade(int level) {
        pw::Log::SetStderrEnabled(false);
        const auto folder = std::filesystem::temp_directory_path() / "pellwick-bench-broken";
        std::filesystem::create_directories(folder);
        world.SetDataFolder(folder.string());
        world.prefs().SetInt(PrefKeys::ArcadeSkipHelp, 1);
        GameManager::Instance().selected_level = level;
        scenes::RegisterScenes(world);
        world.LoadSceneNow("1_Arcade");
        Run(10);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            world.Frame(kFrameSeconds);
    }
    int BreakAll() {
        int broken = 0;
        for (const auto& o : world.FindAllWithTag(Arrow::kTagPickup)) {
            if (auto parts = o->GetComponent<destruction>()) {
                parts->DestroyAftertime = false;  // keep the pieces for the measurement
                parts->Crushing();
                ++broken;
            }
        }
        return broken;
    }
};

// range(0): 0 untouched, 1 pieces loose (the first second after the break,
// restarted by a fresh scene), 2 pieces at rest (5 s after).
void BM_BrokenArcadeFrame(benchmark::State& state) {
    const int phase = static_cast<int>(state.range(0));
    auto arcade = std::make_unique<Arcade>(kHeaviestLevel);
    int broken = phase > 0 ? arcade->BreakAll() : 0;
    if (phase == 2) arcade->Run(250);
    int frames = 0;
    for (auto _ : state) {
        arcade->world.Frame(kFrameSeconds);
        if (phase == 1 && ++frames % 50 == 0) {
            state.PauseTiming();
            arcade = std::make_unique<Arcade>(kHeaviestLevel);
            broken = arcade->BreakAll();
            state.ResumeTiming();
        }
    }
    state.counters["breakables"] = broken;
}
BENCHMARK(BM_BrokenArcadeFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
