// The render cost of the showroom (1280 x 720, or `--window WxH`), against a frame that only
// clears the screen, in a real window (run it under Xvfb for the software
// renderer, e.g. LP_NUM_THREADS=2 xvfb-run -a -s '-screen 0 1280x720x24 -noreset').
// Prints milliseconds a frame, frames a second and the ratio.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_window.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_renderer.hpp"
#include "platform/render/renderer.hpp"
#include "platform/ui/ui_system.hpp"
#include "platform/window/window.hpp"
#include "scenes/scene_list.hpp"

namespace {

constexpr int kWarmUpFrames = 30;
constexpr int kMeasuredFrames = 300;

// Seconds a frame: the world's frame (hooks, physics, interface) plus the
// draw and the swap.
double Measure(pw::World& world, pw::Renderer& renderer, pw::Window& window,
               pw::Renderer::Stats* stats) {
    world.SetRenderer([&] {
        renderer.Render(world);
        window.SwapBuffers();
    });
    for (int i = 0; i < kWarmUpFrames; ++i)
        world.Frame(1.0 / 60.0);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kMeasuredFrames; ++i)
        world.Frame(1.0 / 60.0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (stats) *stats = renderer.stats();
    world.SetRenderer({});
    return seconds / kMeasuredFrames;
}

}  // namespace

int main(int argc, char** argv) {
    benchwindow::Size size;
    if (!benchwindow::TakeWindowSize(argc, argv, size)) return 2;
    benchwindow::Display& display = benchwindow::Shared(size);
    if (!display.renderer) {
        std::fprintf(stderr, "no window: %s\n", display.error.c_str());
        return 1;
    }
    pw::Window* window = display.window.get();
    pw::GlRenderer* renderer = display.renderer.get();

    double showroom = 0, clearOnly = 0;
    pw::Renderer::Stats stats;
    {
        pw::World world;
        world.SetDataFolder("/tmp");
        world.Service<pw::Screen>() = {window->drawableWidth(), window->drawableHeight()};
        scenes::RegisterScenes(world);
        world.LoadSceneNow("showroom");
        showroom = Measure(world, *renderer, *window, &stats);
    }
    {
        // Only a camera: the frame clears (draws the sky) and nothing else.
        pw::World world;
        world.Service<pw::Screen>() = {window->drawableWidth(), window->drawableHeight()};
        auto camera = world.CreateObject("Main Camera");
        camera->AddComponent<pw::Camera>()->clearMode = pw::Camera::ClearMode::SolidColor;
        clearOnly = Measure(world, *renderer, *window, nullptr);
    }
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("showroom at %dx%d (LP_NUM_THREADS=%s): %.2f ms a frame, %.1f fps\n",
                window->drawableWidth(), window->drawableHeight(), threads ? threads : "unset",
                showroom * 1000, 1.0 / showroom);
    std::printf("  %d draw calls (%d interface), %ld triangles\n", stats.drawCalls,
                stats.interfaceDraws, stats.triangles);
    std::printf("clear only: %.2f ms a frame, %.1f fps\n", clearOnly * 1000, 1.0 / clearOnly);
    std::printf("ratio showroom / clear: %.2f\n", showroom / clearOnly);
    return 0;
}
