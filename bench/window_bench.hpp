#pragma once
// What the windowed benchmarks share: a 1280 x 720 window through the
// game's own display on a world with a data folder of its own, and the
// frame that only clears, to measure against.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/display.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/render/camera.hpp"

namespace benchwindow {

// Opens a 1280 x 720 window for `world` and gives the world the data folder
// `folderName` in the temporary folder; null with `*why` when none opens.
inline std::unique_ptr<app::Display> OpenWindow(pw::World& world, const char* folderName,
                                                std::string* why) {
    pw::Log::SetStderrEnabled(false);
    app::Options options;
    options.windowWidth = 1280;
    options.windowHeight = 720;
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

}  // namespace benchwindow
