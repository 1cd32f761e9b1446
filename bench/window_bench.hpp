#pragma once
// What the benchmarks through the game's own display share: a window
// (1280 x 720, or `--window WxH`) for a world with a data folder of its
// own, the frame that only clears, to measure against, and a main that
// takes the window size off the command line.
//
// PW_BENCH_GRAPHICS=auto|low|medium|high picks the graphics quality (auto,
// the game's default, when unset); Warm runs the frames that fill caches
// and, under auto, lets the render scale settle before the timing starts.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/display.hpp"
#include "bench_window.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/graphics_settings.hpp"

namespace benchwindow {

// Opens a window of the requested size for `world` and gives the world the
// data folder `folderName` in the temporary folder; null with `*why` when
// none opens.
inline std::unique_ptr<app::Display> OpenWindow(pw::World& world, const char* folderName,
                                                std::string* why) {
    pw::Log::SetStderrEnabled(false);
    app::Options options;
    options.windowWidth = WindowSize().width;
    options.windowHeight = WindowSize().height;
    auto display = app::Display::Create(options, world, why);
    if (!display) return nullptr;
    // Every frame drawn: these measure what a drawn frame costs. What the
    // game saves by not drawing an unchanged picture shows in the cores it
    // uses in a window (bench/report.sh).
    display->SetResting(false);
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    world.SetDataFolder(folder.string());
    auto& graphics = world.Service<pw::GraphicsSettings>();
    graphics.quality = pw::GraphicsQuality::Auto;
    if (const char* wanted = std::getenv("PW_BENCH_GRAPHICS")) {
        for (int q = 0; q <= static_cast<int>(pw::GraphicsQuality::High); ++q) {
            const auto quality = static_cast<pw::GraphicsQuality>(q);
            std::string name(pw::QualityName(quality));
            for (char& c : name)
                c = static_cast<char>(c - 'A' + 'a');
            if (name == wanted) graphics.quality = quality;
        }
    }
    return display;
}

// Runs `frames` frames of 1/60 s, then under auto three seconds more, long
// enough for the render scale to settle.
inline void Warm(pw::World& world, int frames) {
    for (int i = 0; i < frames; ++i)
        world.Frame(1.0 / 60.0);
    if (world.Service<pw::GraphicsSettings>().quality != pw::GraphicsQuality::Auto) return;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < until)
        world.Frame(1.0 / 60.0);
}

// The same for a benchmark, which is skipped without a window.
inline std::unique_ptr<app::Display> Open(benchmark::State& state, pw::World& world,
                                          const char* folderName) {
    std::string why;
    auto display = OpenWindow(world, folderName, &why);
    if (!display) state.SkipWithError(("no window: " + why).c_str());
    return display;
}

// The last frame's renderer figures as counters: draw calls, meshes,
// interface draws, triangles, uploads and the scene's render scale, to read
// a frame's cost beside what it asked the renderer for.
inline void ReportRenderer(benchmark::State& state, app::Display& display, pw::World& world) {
    const pw::Renderer::Stats& stats = display.renderer().stats();
    state.counters["draws"] = stats.drawCalls;
    state.counters["meshes"] = stats.meshDraws;
    state.counters["ui_draws"] = stats.interfaceDraws;
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["uploads"] = stats.meshUploads + stats.textureUploads;
    state.counters["scale"] = world.Service<pw::GraphicsSettings>().renderScale;
    // One more frame, after the timed ones, with its pixels counted: the
    // window-fulls the 3D scene and the interface drew.
    display.renderer().SetCountPixels(true);
    world.Frame(1.0 / 60.0);
    display.renderer().SetCountPixels(false);
    const pw::Renderer::Stats& counted = display.renderer().stats();
    const double window =
        std::max(1.0, static_cast<double>(counted.viewportWidth) * counted.viewportHeight);
    state.counters["scene_windows"] =
        static_cast<double>(counted.skyPixels + counted.opaquePixels + counted.transparentPixels) /
        window;
    state.counters["interface_windows"] = static_cast<double>(counted.interfacePixels) / window;
}

// The CPU time of the whole process (every thread: a software rasteriser's
// too), seconds; on a busy machine it varies less than the wall time.
inline double ProcessCpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// A camera that clears to a colour and nothing else.
inline void ClearOnly(pw::World& world) {
    world.CreateObject("camera")->AddComponent<pw::Camera>()->clearMode =
        pw::Camera::ClearMode::SolidColor;
}

// The benchmark library's main, after taking `--window WxH` off the command
// line: 2 on a bad size or an option the library does not know.
inline int RunBenchmarks(int argc, char** argv) {
    if (!TakeWindowSize(argc, argv, WindowSize())) return 2;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchwindow
