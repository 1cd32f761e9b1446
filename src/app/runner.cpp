#include "app/runner.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <thread>
#include <vector>

#include "app/autoplayer.hpp"
#include "app/display.hpp"
#include "app/folder_claim.hpp"
#include "app/frame_pacer.hpp"
#include "app/quit_signals.hpp"
#include "app/record_path.hpp"
#include "app/run_recorder.hpp"
#include "app/tap_router.hpp"
#include "app/verify_command.hpp"
#include "app/watch/child_watcher.hpp"
#include "app/watch_command.hpp"
#include "game_state/finished_runs.hpp"
#include "game_state/game_manager.hpp"
#include "match/scene_names.hpp"
#include "persistence/controls_file.hpp"
#include "persistence/io.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/audio/clip_preparer.hpp"
#include "platform/core/number_format.hpp"
#include "platform/core/run_options.hpp"
#include "platform/core/world.hpp"
#include "platform/device/application.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/device/url_opener.hpp"
#include "platform/device/vibration.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/replay_recorder.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/sdk/provider_store.hpp"
#include "platform/storage/data_folder.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/scene_dump.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "platform/window/controller_rumble.hpp"
#include "platform/window/sdl_clipboard.hpp"
#include "scenes/generated/sound_bank.hpp"
#include "scenes/scene_list.hpp"

namespace app {
namespace {

constexpr const char* kLogFile = "pellwick.log";
constexpr const char* kPreferencesFile = "preferences.db";
// The first frame's time when frames are measured.
constexpr double kNominalFrameSeconds = 1.0 / 60.0;
constexpr int kFirstLevel = 1;

// Each run starts a fresh log; the previous run's stays beside it as
// "pellwick.log.1" (which is also where a log that reaches its cap goes).
void OpenLog(const std::string& folder) {
    const std::string path = pw::DataPath(folder, kLogFile);
    pw::Log::RotateFile(path);
    pw::Log::OpenFile(path);
}

// Measured frame times are kept to whole microseconds: a run replay then
// writes each in a few digits and plays it back exactly.
double WholeMicroseconds(double seconds) {
    return std::round(seconds * 1e6) / 1e6;
}

// Writes a finished run's replay to `path`, replacing the file.
void WriteRunReplay(const std::string& path, const FinishedRun& run) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    const bool written = file != nullptr && std::fwrite(run.replay.data(), 1, run.replay.size(),
                                                        file) == run.replay.size();
    const bool closed = file != nullptr && std::fclose(file) == 0;
    if (!written || !closed) {
        pw::Log::Error("cannot write the run replay " + path);
        return;
    }
    pw::Log::Outcome("run replay written: " + run.leaderboard + " score " +
                     std::to_string(run.score) + " (" + path + ")");
}

// Runs frames until the player or a signal quits, or `--frames` have passed,
// paced as the options and the display ask.
// A replay's frame times, handed out in order; then none.
class FrameTimes {
  public:
    explicit FrameTimes(std::vector<pw::FrameTimeRun> runs) : runs_(std::move(runs)) {}
    std::optional<double> Next() {
        while (index_ < runs_.size() && used_ == runs_[index_].count) {
            ++index_;
            used_ = 0;
        }
        if (index_ == runs_.size()) return std::nullopt;
        ++used_;
        return runs_[index_].seconds;
    }

  private:
    std::vector<pw::FrameTimeRun> runs_;
    std::size_t index_ = 0;
    std::uint64_t used_ = 0;
};

void RunFrames(const Options& options, pw::World& world, Display& display, const bool& windowOpen,
               RunRecorder& runs, FrameTimes& replayTimes) {
    PacingRequest request;
    request.headless = display.headless();
    request.fixedDt = options.fixedDt.has_value();
    request.fps = options.fps;
    request.vsyncGranted = display.vsync();
    request.refreshHz = display.refreshHz();
    const Pacing pacing = ChoosePacing(request);
    if (!pacing.useVsync && display.vsync()) display.SetVsync(false);
    pw::Log::Info(
        std::string("pacing: ") +
        (pacing.useVsync ? "vsync"
         : pacing.period > 0.0
             ? "limiter at " + pw::FormatGeneral(static_cast<float>(1.0 / pacing.period)) + " fps"
             : "none"));
    FrameLimiter limiter(pacing.period);
    using Clock = std::chrono::steady_clock;
    const auto origin = Clock::now();
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - origin).count(); };
    double last = seconds();
    double dt = options.fixedDt.value_or(kNominalFrameSeconds);
    for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
        // A replay that carries its frame times plays its frames at them.
        if (const std::optional<double> recorded = replayTimes.Next()) dt = *recorded;
        world.Frame(dt);
        runs.EndFrame(dt);
        if (QuitSignalReceived() || !windowOpen) pw::Application::Quit();
        if (pw::Application::QuitRequested()) break;

        // Headless, or with frames drawn, the pacing as chosen; a window
        // that rests or is hidden waits longer.
        if (!display.headless()) {
            limiter.SetPeriod(WaitPeriod(pacing, request.refreshHz, display.minimised(),
                                         display.drewLastFrame()));
        }
        const double start = limiter.NextStart(seconds());
        std::this_thread::sleep_until(origin + std::chrono::duration<double>(start));
        const double now = seconds();
        if (!options.fixedDt) dt = WholeMicroseconds(now - last);
        last = now;
    }
}

void PrintScenes(const pw::World& world) {
    for (const auto& entry : world.scenes().entries()) {
        std::printf("%d %s\n", entry.index, entry.name.c_str());
    }
}

}  // namespace

int Run(const Options& options) {
    if (options.verifyRun) return VerifyRunCommand(options);
    if (options.watchRun) return WatchRunCommand(options);
    pw::Application::ResetQuit();
    InstallQuitSignals();
    pw::World world;
    scenes::RegisterScenes(world);

    if (options.listScenes) {
        PrintScenes(world);
        return 0;
    }

    std::string sceneName;
    if (options.scene) {
        if (!world.scenes().Find(*options.scene)) {
            std::fprintf(stderr, "pellwick: no scene named '%s'; --list-scenes shows them\n",
                         options.scene->c_str());
            return 2;
        }
        sceneName = *options.scene;
    } else if (options.level) {
        // `--level N` on its own plays that Arcade level.
        sceneName = SceneNames::kArcade;
    } else {
        // The game opens on the splash (list position 0), in a window or not.
        sceneName = world.scenes().At(0)->name;
    }

    // The Arcade plays the level asked for; started on its own, level 1.
    if (options.level) {
        GameManager::Instance().selected_level = *options.level;
    } else if (sceneName == SceneNames::kArcade) {
        GameManager::Instance().selected_level = kFirstLevel;
    }
    world.Service<pw::RunOptions>().debug = options.debug;
    world.Service<pw::RunOptions>().repeatable = options.fixedDt.has_value();
    if (options.services) world.Service<pw::RunOptions>().servicesUrl = *options.services;

    pw::ScriptedInput script;
    FrameTimes replayTimes({});
    if (options.replay) {
        pw::ReplayParseResult replay = pw::LoadReplayFile(*options.replay);
        if (!replay.ok) {
            std::fprintf(stderr, "pellwick: %s\n", replay.error.c_str());
            return 1;
        }
        script = pw::ScriptedInput(std::move(replay.events));
        replayTimes = FrameTimes(std::move(replay.frameTimes));
    }
    // A replay's `press NAME` taps the widget where the interface shows it now.
    script.SetPressResolver([&world](std::string_view name, std::string& problem) {
        return pw::WidgetPressPoint(world, name, &problem);
    });

    const std::string folder = pw::ResolveDataFolder(options.dataDir);
    // A recording never replaces one of the player's data files.
    const std::pair<const char*, const std::optional<std::string>*> recordings[] = {
        {"--record", &options.record}, {"--record-run", &options.recordRun}};
    for (const auto& [option, path] : recordings) {
        if (!*path) continue;
        const std::string named =
            DataFileNamedBy(**path, folder,
                            {IO::kFileName, ControlsFile::kFileName, kPreferencesFile,
                             pw::kProviderStoreFile, kLogFile, pw::kDataFolderLockFile});
        if (!named.empty()) {
            std::fprintf(stderr, "pellwick: %s %s would replace the data file %s\n%s", option,
                         (*path)->c_str(), named.c_str(), UsageText().c_str());
            return 2;
        }
        if (const std::string problem = RecordPathProblem(**path); !problem.empty()) {
            std::fprintf(stderr, "pellwick: %s %s cannot be written: %s\n%s", option,
                         (*path)->c_str(), problem.c_str(), UsageText().c_str());
            return 2;
        }
    }
    // Before anything in the folder is read or written: one copy per folder.
    const FolderClaim claim = ClaimDataFolder(folder, !options.headless && !options.autoplay);
    if (claim.refused) return 1;
    if (options.verbose) pw::Log::SetTerminalLevel(pw::LogLevel::Info);
    OpenLog(folder);
    if (claim.lock.outcome() == pw::DataFolderLock::Outcome::Unavailable) {
        pw::Log::Warning("cannot lock the data folder " + folder + " (" + claim.lock.problem() +
                         "); another copy of the game could write to it at the same time");
    }
    world.SetDataFolder(folder);
    world.SetPrefs(pw::PreferenceStore::Open(pw::DataPath(folder, kPreferencesFile)));

    if (options.seed) {
        pw::Random::Seed(*options.seed);
    } else {
        pw::Random::SeedFromEntropy();
    }
    pw::Log::Info("random seed " + std::to_string(pw::Random::CurrentSeed()));

    std::string displayError;
    auto display = Display::Create(options, world, &displayError);
    if (!display) {
        std::fprintf(stderr,
                     "pellwick: cannot open a window (%s); run with --headless to play without "
                     "one\n",
                     displayError.c_str());
        pw::Log::CloseFile();
        return 1;
    }
    // The stand-ins' house cards and sign-in dialog wait for a person, not for the bot.
    world.Service<pw::RunOptions>().playerAtWindow = !display->headless() && !options.autoplay;
    // Sound only with a window; a headless run keeps the silent null device.
    // A real device plays samples, which a worker makes ahead of their first
    // play so that no frame waits for one.
    std::optional<pw::ClipPreparer> sounds;
    if (!display->headless()) {
        auto audio = pw::AudioSystem::CreateForDevice();
        if (audio->backend().name() != "null") sounds.emplace(scenes::SoundBank::Shared().clips());
        world.SetService(std::move(audio));
    }
    // The desktop's opener and clipboard with a window; headless keeps the null twins.
    if (!display->headless()) {
        world.SetService<pw::UrlOpener>(std::make_shared<pw::DesktopUrlOpener>());
        world.SetService<pw::Clipboard>(pw::CreateSdlClipboard());
    }
    // A board entry's run is watched in a window of its own.
    world.SetService<RunWatcher>(
        std::make_shared<ChildRunWatcher>(ChildRunWatcher::OwnProgram(), display->headless()));
    // A breakable's buzz goes to an attached game controller, if any.
    if (!display->headless()) pw::Vibration::SetBackend(std::make_shared<pw::ControllerRumble>());

    pw::ReplayRecorder recorder;
    // Every match with a board of its own is recorded as a run, to be proven.
    RunRecorder runs(world);
    world.input().SetRecorder([&](const pw::InputEvent& e) {
        if (options.record) recorder.Record(e);
        runs.Record(e);
    });
    if (options.recordRun) {
        world.Service<FinishedRuns>().finished.Subscribe(
            [path = *options.recordRun](const FinishedRun& run) { WriteRunReplay(path, run); });
    }
    bool windowOpen = true;
    std::optional<Autoplayer> autoplayer;
    if (options.autoplay)
        autoplayer.emplace(world, pw::Random::CurrentSeed(), options.autoplayHands,
                           !options.replay);
    world.SetInputFeeder([&](double frameStart, pw::Input& input) {
        runs.BeginFrame();
        windowOpen = display->Pump(frameStart);
        script.Feed(frameStart, input);
        if (autoplayer) autoplayer->Feed(input);
        display->ApplyFullScreenKey();
        RouteTap(world);
    });

    world.LoadSceneNow(sceneName);
    RunFrames(options, world, *display, windowOpen, runs, replayTimes);

    if (options.screenshot) display->SaveScreenshot(*options.screenshot);
    // The run still ends as usual when the dump cannot be written, but with
    // status 1: a script reading the file must not take an old one (or none)
    // for this run's.
    bool dumpFailed = false;
    if (options.dump) {
        std::string error;
        dumpFailed = !pw::WriteSceneDump(world, *options.dump, &error);
        if (dumpFailed)
            pw::Log::Error("cannot write the scene dump " + *options.dump + ": " + error);
    }
    world.NotifyQuit();
    // The preference writes of the run reach the disk before it ends.
    world.prefs().Flush();
    if (options.record) {
        std::string error;
        if (!recorder.Save(*options.record, &error)) {
            pw::Log::Error("cannot write the recording " + *options.record + ": " + error);
        }
    }
    pw::Log::Info("quit");
    pw::Log::CloseFile();
    return dumpFailed ? 1 : 0;
}

}  // namespace app
