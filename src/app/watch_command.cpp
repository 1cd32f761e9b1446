#include "app/watch_command.hpp"

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/display.hpp"
#include "app/quit_signals.hpp"
#include "app/verify/run_replay.hpp"
#include "app/verify_command.hpp"
#include "app/watch/watch_run.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/world.hpp"
#include "platform/device/application.hpp"
#include "scenes/scene_list.hpp"

namespace app {
namespace {

// The result panel stays this long after the match ends.
constexpr double kLingerSeconds = 2.5;

}  // namespace

int WatchRunCommand(const Options& options) {
    std::string text;
    std::string problem;
    if (!ReadCapped(*options.watchRun, text, problem)) {
        std::fprintf(stderr, "pellwick: %s\n", problem.c_str());
        return 1;
    }
    const RunReplayParse parsed = ParseRunReplay(text);
    if (!parsed.run) {
        std::fprintf(stderr, "pellwick: %s is not a run replay: %s\n", options.watchRun->c_str(),
                     parsed.error.c_str());
        return 1;
    }
    const RunReplay& run = *parsed.run;
    pw::Application::ResetQuit();
    InstallQuitSignals();

    // No data folder: preferences in memory, nothing read or written.
    pw::World world;
    scenes::RegisterScenes(world);
    Options shown = options;
    // The run's aim and interface were laid out on its own screen's size.
    shown.windowWidth = run.header.screenWidth;
    shown.windowHeight = run.header.screenHeight;
    shown.fullScreen = false;
    std::string displayError;
    auto display = Display::Create(shown, world, &displayError);
    if (!display) {
        std::fprintf(stderr, "pellwick: cannot open a window to watch the run (%s)\n",
                     displayError.c_str());
        return 1;
    }
    if (!display->headless()) {
        world.SetService(pw::AudioSystem::CreateForDevice());
        // A watched run keeps moving: every frame is drawn.
        display->SetResting(false);
    }

    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    WatchHooks hooks;
    long frames = 0;
    hooks.pumpOwn = [&](double frameStart, pw::Input& own) {
        const bool open = display->Pump(frameStart, own);
        // --frames N stops watching after N frames.
        const bool more = !options.frames || frames++ < *options.frames;
        return open && more && !QuitSignalReceived();
    };
    hooks.afterFrame = [&](double seconds) {
        // At a window the run plays in real time; headless as fast as it can.
        if (display->headless()) return;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        const auto now = Clock::now();
        if (next > now) {
            std::this_thread::sleep_until(next);
        } else {
            next = now;
        }
    };
    hooks.lingerSeconds = display->headless() ? 0.0 : kLingerSeconds;
    const std::string banner = options.watchBanner.value_or("WATCHING");
    const WatchedRun watched = WatchRun(world, run, banner, hooks);
    if (options.screenshot) display->SaveScreenshot(*options.screenshot);
    // One line on stdout, as --verify-run prints its verdict.
    if (watched.stopped) {
        std::printf("watching stopped\n");
    } else {
        std::printf("watched run: %s score %lld\n", run.header.leaderboard.c_str(),
                    static_cast<long long>(watched.score));
    }
    return watched.started ? 0 : 1;
}

}  // namespace app
