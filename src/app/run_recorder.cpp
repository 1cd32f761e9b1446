#include "app/run_recorder.hpp"

#include "app/verify/game_version.hpp"
#include "app/verify/match_result.hpp"
#include "game_state/finished_runs.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/input/replay.hpp"
#include "platform/storage/preference_store.hpp"

namespace app {

RunRecorder::RunRecorder(pw::World& world) : world_(world) {
    world_.SetSceneBuildHook([this](const std::string& scene) { SceneBuilt(scene); });
}

RunRecorder::~RunRecorder() {
    world_.SetSceneBuildHook(nullptr);
}

// Before the scene's objects exist: the random generators and the clocks
// as its build and first frame find them.
void RunRecorder::SceneBuilt(const std::string& scene) {
    active_ = false;
    // A watched run is someone else's, never the player's to submit.
    if (GameManager::Instance().watching) return;
    const std::optional<RunMode> mode = RunModeOfScene(scene);
    if (!mode) return;
    const int level = *mode == RunMode::Arcade ? GameManager::Instance().selected_level : 0;
    const std::string board = LeaderboardFor(*mode, level);
    if (board.empty()) return;
    run_ = RunReplay{};
    RunHeader& h = run_.header;
    h.version = GameVersion();
    h.seed = pw::Random::CurrentSeed();
    h.mode = *mode;
    h.level = level;
    h.leaderboard = board;
    h.random = pw::Random::State();
    h.effectRandom = pw::EffectRandom::State();
    const pw::World::Clocks clocks = world_.clocks();
    h.clockTime = clocks.time;
    h.clockStart = clocks.nextFrameStart;
    h.clockPhysics = clocks.physicsCarry;
    h.clockScale = clocks.timeScale;
    buildFrame_ = world_.time().frameCount;
    active_ = true;
    stateTaken_ = false;
}

bool RunRecorder::InRun() const {
    return active_ && world_.time().frameCount > buildFrame_;
}

// The settings the match starts with, once its scene (and the settings
// component of a first scene) is built and before any of it has started.
void RunRecorder::BeginFrame() {
    if (!InRun() || stateTaken_) return;
    stateTaken_ = true;
    RunHeader& h = run_.header;
    pw::PreferenceStore& prefs = world_.prefs();
    h.slingshot = prefs.GetInt(PrefKeys::SlingShot);
    h.skipHelp = prefs.GetInt(SkipHelpKey(h.mode)) != 0;
    h.sensitivity = IO::data ? IO::data->sensivity : IODataFile{}.sensivity;
    const pw::AccessSettings& access = world_.Service<pw::AccessSettings>();
    h.togglePull = access.togglePull;
    h.stickSensitivity = access.stickSensitivity;
    h.interfaceScale = access.interfaceScale;
    h.bindings = world_.actions().bindings();
    // A stick held off centre as the match begins goes on steering a pull:
    // its place opens the run, as the events that put it there.
    for (const pw::PadAxis axis : {pw::PadAxis::LeftX, pw::PadAxis::LeftY}) {
        const float value = world_.input().PadAxisValue(axis);
        if (value == 0.0f) continue;
        pw::InputEvent held;
        held.type = pw::InputEvent::Type::PadAxis;
        held.axis = axis;
        held.value = value;
        held.time = world_.time().unscaledTime - h.clockStart;
        run_.events.push_back(held);
    }
    const pw::Screen& screen = world_.Service<pw::Screen>();
    h.screenWidth = screen.width;
    h.screenHeight = screen.height;
}

void RunRecorder::Record(const pw::InputEvent& event) {
    if (!InRun()) return;
    // Stamped with the start of the frame that took it, so it plays in
    // that frame again (a replay's own times may lie between frames).
    pw::InputEvent relative = event;
    relative.time = world_.time().unscaledTime - run_.header.clockStart;
    run_.events.push_back(relative);
}

void RunRecorder::EndFrame(double seconds) {
    if (!InRun()) return;
    pw::AppendFrameTime(run_.frameTimes, seconds);
    ++run_.frameCount;
    // The interface and the aim are laid out for the screen the run began
    // on: a run whose window changed size cannot be played again.
    const pw::Screen& screen = world_.Service<pw::Screen>();
    if (stateTaken_ &&
        (screen.width != run_.header.screenWidth || screen.height != run_.header.screenHeight)) {
        pw::Log::Info("run not recorded: the window changed size during the match");
        active_ = false;
        return;
    }
    if (run_.frameCount >= pw::kMaxReplayFrames) {
        pw::Log::Warning("run not recorded: the match ran longer than a run replay holds");
        active_ = false;
        return;
    }
    if (!MatchOver()) return;
    active_ = false;
    FinishedRun finished;
    finished.leaderboard = run_.header.leaderboard;
    finished.score = MatchScore(world_, run_.header.mode).value_or(0);
    finished.replay = FormatRunReplay(run_);
    if (finished.replay.size() > pw::kMaxReplayFileBytes) {
        pw::Log::Warning("run not recorded: its replay is larger than a run replay may be");
        return;
    }
    pw::Log::Info("run recorded: " + finished.leaderboard + " score " +
                  std::to_string(finished.score) + ", " + std::to_string(run_.frameCount) +
                  " frames");
    world_.Service<FinishedRuns>().Add(std::move(finished));
}

}  // namespace app
