#pragma once
// What the benchmarks through the game's own display share: a window
// (1280 x 720, or `--window WxH`) for a world with a data folder of its
// own, the frame that only clears, to measure against, and a main that
// takes the window size off the command line.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/display.hpp"
#include "bench_window.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"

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
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    world.SetDataFolder(folder.string());
    return display;
}

// The same for a benchmark, which is skipped without a window.
inline std::unique_ptr<app::Display> Open(benchmark::State& state, pw::World& world,
                                          const char* folderName) {
    std::string why;
    auto display = OpenWindow(world, folderName, &why);
    if (!display) state.SkipWithError(("no window: " + why).c_str());
    return display;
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
