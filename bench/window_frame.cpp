// The range in a real window as the game runs it (hooks, physics, the
// interface, the GL draw and the swap), unpaced and paced by the frame
// limiter at 60 frames a second: milliseconds a frame and the share of one
// core the process uses. Run it under Xvfb with the software renderer, e.g.
//   LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1920x1080x24 -noreset'
//     build/release/bench/bench_window_frame [--window WxH] [--frames N]

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/frame_pacer.hpp"
#include "bench_window.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/render/camera.hpp"
#include "scenes/scene_list.hpp"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kDefaultFrames = 300;

double CpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec * 1e-6; };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

struct Result {
    double msPerFrame;
    double coreShare;  // CPU seconds per wall second, all threads
    pw::Renderer::Stats drawn;
};

// The range, or with `clearOnly` a camera that only clears the screen (the
// floor that clearing, swapping and presenting cost on their own).
Result Run(benchwindow::Display& display, int frames, double period, bool clearOnly = false) {
    pw::World world;
    world.SetDataFolder("/tmp");
    world.Service<pw::Screen>() = {display.window->drawableWidth(),
                                   display.window->drawableHeight()};
    if (clearOnly) {
        world.CreateObject("Main Camera")->AddComponent<pw::Camera>()->clearMode =
            pw::Camera::ClearMode::SolidColor;
    } else {
        scenes::RegisterScenes(world);
        world.LoadSceneNow("range");
    }
    world.SetRenderer([&] {
        display.renderer->Render(world);
        display.window->SwapBuffers();
    });
    for (int i = 0; i < kWarmUpFrames; ++i)
        world.Frame(1.0 / 60.0);

    using Clock = std::chrono::steady_clock;
    app::FrameLimiter limiter(period);
    const auto origin = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
    const double cpuStart = CpuSeconds();
    for (int i = 0; i < frames; ++i) {
        world.Frame(1.0 / 60.0);
        std::this_thread::sleep_until(origin +
                                      std::chrono::duration<double>(limiter.NextStart(seconds())));
    }
    const double wall = seconds();
    world.SetRenderer({});
    return {wall / frames * 1000.0, (CpuSeconds() - cpuStart) / wall, display.renderer->stats()};
}

}  // namespace

int main(int argc, char** argv) {
    benchwindow::Size size;
    if (!benchwindow::TakeWindowSize(argc, argv, size)) return 2;
    int frames = kDefaultFrames;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::max(1, std::atoi(argv[i + 1]));
    }
    benchwindow::Display& display = benchwindow::Shared(size);
    if (!display.renderer) {
        std::fprintf(stderr, "no window: %s\n", display.error.c_str());
        return 1;
    }
    const Result unpaced = Run(display, frames, 0.0);
    const Result paced = Run(display, frames, 1.0 / app::kDefaultRefreshHz);
    const Result clear = Run(display, frames, 0.0, true);
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("range at %dx%d (LP_NUM_THREADS=%s), %d frames\n", display.window->drawableWidth(),
                display.window->drawableHeight(), threads ? threads : "unset", frames);
    std::printf("  unpaced: %.2f ms a frame (%.0f fps), %.2f cores; %d draw calls, %ld triangles\n",
                unpaced.msPerFrame, 1000.0 / unpaced.msPerFrame, unpaced.coreShare,
                unpaced.drawn.drawCalls, unpaced.drawn.triangles);
    std::printf("  paced at %d fps: %.2f ms a frame, %.2f cores\n", app::kDefaultRefreshHz,
                paced.msPerFrame, paced.coreShare);
    std::printf("  clear only, unpaced: %.2f ms a frame; range / clear %.2f\n", clear.msPerFrame,
                unpaced.msPerFrame / clear.msPerFrame);
    return 0;
}
