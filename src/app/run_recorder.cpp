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
    if (!MatchOver()) return;
    active_ = false;
    FinishedRun finished;
    finished.leaderboard = run_.header.leaderboard;
    finished.score = MatchScore(world_, run_.header.mode).value_or(0);
    finished.replay = FormatRunReplay(run_);
    pw::Log::Info("run recorded: " + finished.leaderboard + " score " +
                  std::to_string(finished.score) + ", " + std::to_string(run_.frameCount) +
                  " frames");
    world_.Service<FinishedRuns>().Add(std::move(finished));
}

}  // namespace app
