// Proving a score: one run replay played again headless, as the server's
// verifier plays it (app::CheckRun), for a won Arcade level 1, a level-20
// run, a whole Time Attack game and a Distance game, each played first by
// the player made of code at 60 frames a second. Counters: the run's own
// seconds (run_s), how many times faster than real time one core checks it
// (x_real_time) and checks a second (runs_per_s).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "app/autoplayer.hpp"
#include "app/run_recorder.hpp"
#include "app/verify/run_check.hpp"
#include "frontend/slingshot_rules.hpp"
#include "game_state/finished_runs.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/storage/preference_store.hpp"
#include "scenes/scene_list.hpp"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kMaxFrames = 60 * 60 * 10;

struct Case {
    const char* scene;
    int mode;
    int level;
};
const Case kCases[] = {
    {"1_Arcade", frontend::kModeArcade, 1},
    {"1_Arcade", frontend::kModeArcade, 20},
    {"2_TimeAttack", frontend::kModeTimeAttack, 0},
    {"3_DistanceKing", frontend::kModeDistance, 0},
};

// The run the player made of code plays in the case's scene.
std::optional<FinishedRun> Record(const Case& c) {
    pw::Log::SetStderrEnabled(false);
    GameManager::Instance().selected_level = c.level;
    pw::Random::Seed(3);
    std::optional<FinishedRun> finished;
    pw::World world;
    scenes::RegisterScenes(world);
    if (const auto sling = frontend::RequiredSlingshot(c.mode, c.level))
        world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
    app::RunRecorder runs(world);
    app::Autoplayer player(world, 3);
    world.input().SetRecorder([&](const pw::InputEvent& e) { runs.Record(e); });
    world.SetInputFeeder([&](double, pw::Input& input) {
        runs.BeginFrame();
        player.Feed(input);
    });
    world.Service<FinishedRuns>().finished.Subscribe(
        [&](const FinishedRun& run) { finished = run; });
    world.LoadSceneNow(c.scene);
    for (int i = 0; i < kMaxFrames && !finished; ++i) {
        world.Frame(kFrameSeconds);
        runs.EndFrame(kFrameSeconds);
    }
    return finished;
}

void BM_VerifyRun(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    const std::optional<FinishedRun> run = Record(c);
    if (!run) {
        state.SkipWithError("the run did not end");
        return;
    }
    const app::RunReplayParse parsed = app::ParseRunReplay(run->replay);
    const double runSeconds =
        parsed.run ? static_cast<double>(parsed.run->frameCount) * kFrameSeconds : 0.0;
    for (auto _ : state) {
        const app::RunCheck check = app::CheckRun(run->replay, run->leaderboard, run->score);
        if (!check.accepted) {
            state.SkipWithError(("the run was refused: " + check.reason).c_str());
            return;
        }
        benchmark::DoNotOptimize(check.score);
    }
    state.counters["run_s"] = runSeconds;
    state.counters["x_real_time"] = benchmark::Counter(
        runSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["runs_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(run->leaderboard + " score " + std::to_string(run->score));
}
BENCHMARK(BM_VerifyRun)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
