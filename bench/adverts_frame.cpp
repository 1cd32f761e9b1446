// The menu's frame while the adverts' stand-ins answer with latency: a
// rewarded video asked for again and again, loads and sign-ins answering
// later. Reports the mean, the median, the 99th-percentile and the longest
// frame, against the same menu with no adverts object: no frame should wait
// on a service.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "ads/reward_video.hpp"
#include "frame_times.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "scenes/scene_list.hpp"
#include "scenes/splash/long_lived_adverts.hpp"

namespace {

constexpr double kFrame = 1.0 / 60.0;

void BM_MenuFrame(benchmark::State& state) {
    pw::Log::SetStderrEnabled(false);
    const bool adverts = state.range(0) != 0;
    pw::World world;
    // The run's files go to a folder of the bench's own, not the working one.
    const auto folder = std::filesystem::temp_directory_path() / "pellwick-bench-adverts";
    std::filesystem::create_directories(folder);
    world.SetDataFolder(folder.string());
    scenes::RegisterScenes(world);
    if (adverts) {
        scenes::AddLongLivedAdverts(world);
        auto& network =
            dynamic_cast<pw::LocalAdNetwork&>(world.Service<pw::AdServices>().network());
        network.rewarded.loadSeconds = 0.3;
        network.rewarded.videoSeconds = 0.5;
    }
    world.LoadSceneNow("0_Menu");
    world.Frame(kFrame);
    benchframes::FrameTimes times;
    long frame = 0;
    for (auto _ : state) {
        if (adverts && ++frame % 30 == 0) {
            if (auto* video = RewardVideo::data.get()) video->ShowAd();
        }
        times.Time([&] { world.Frame(kFrame); });
    }
    times.Report(state, "us");
    state.counters["longest_us"] = times.Quantile(1.0) * 1e6;
}
BENCHMARK(BM_MenuFrame)->ArgName("adverts")->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
