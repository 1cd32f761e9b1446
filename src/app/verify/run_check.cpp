/*
 * Plays a recorded run in a fresh world and compares the score it makes with the claimed one.
 * CheckRun makes the cheap refusals first and then calls PlayRun, which saves the process-wide
 * state, applies the header before the scene loads, and steps the recorded frame times while a
 * script feeds the input. The game keeps part of its state in singletons and statics, so
 * SavedGlobals has to be made before those are touched and has to outlive the world.
 */
#include "app/verify/run_check.hpp"

#include <memory>
#include <utility>

#include "app/verify/game_version.hpp"
#include "app/verify/match_result.hpp"
#include "game_state/game_manager.hpp"
#include "match/game_controller.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/scene_list.hpp"

namespace app {
namespace {

// What a check changes outside its own world, put back when it ends: the
// run-long record, the random generators, the alternating advert's turn,
// whether log lines reach the terminal and the frame they are stamped with.
class SavedGlobals {
  public:
    // Copies the values as they are now; made after ApplyRunStart, it would save the run's values
    // and put those back.
    SavedGlobals()
        : selectedLevel_(GameManager::Instance().selected_level),
          nextLevel_(GameManager::Instance().next_level),
          isLogin_(GameManager::Instance().isLogin),
          isRevive_(GameManager::Instance().isRevive),
          store_(GameManager::Instance().store),
          gameMode_(GameManager::Instance().game_mode),
          seed_(pw::Random::CurrentSeed()),
          random_(pw::Random::State()),
          effectRandom_(pw::EffectRandom::State()),
          adsCounter_(GameController::Ads_Counter),
          stderr_(pw::Log::StderrEnabled()),
          stamp_(pw::Log::Stamp()) {}
    ~SavedGlobals() {
        GameManager& gm = GameManager::Instance();
        gm.selected_level = selectedLevel_;
        gm.next_level = nextLevel_;
        gm.isLogin = isLogin_;
        gm.isRevive = isRevive_;
        gm.store = store_;
        gm.game_mode = gameMode_;
        pw::Random::SetState(seed_, random_);
        pw::EffectRandom::SetState(effectRandom_);
        GameController::Ads_Counter = adsCounter_;
        pw::Log::SetStderrEnabled(stderr_);
        pw::Log::SetStamp(stamp_);
    }
    // A copy would write the same globals back a second time, perhaps over newer values.
    SavedGlobals(const SavedGlobals&) = delete;
    SavedGlobals& operator=(const SavedGlobals&) = delete;

  private:
    int selectedLevel_;
    bool nextLevel_, isLogin_, isRevive_;
    int store_, gameMode_;
    std::uint64_t seed_, random_, effectRandom_;
    int adsCounter_;
    bool stderr_;
    pw::LogStamp stamp_;
};

// Leaves accepted at its default of false. The score stays 0 for refusals made before the run is
// played.
RunCheck Refused(std::string_view leaderboard, std::string reason, std::int64_t score = 0) {
    RunCheck check;
    check.leaderboard = leaderboard;
    check.reason = std::move(reason);
    check.score = score;
    return check;
}

// The loop stays within the levels that have a board, where LeaderboardFor gives no empty name, so
// an empty leaderboard is refused. The 0 passed for the other two modes is ignored there.
bool IsProvenBoard(std::string_view leaderboard) {
    for (const RunMode mode : {RunMode::TimeAttack, RunMode::Distance}) {
        if (leaderboard == LeaderboardFor(mode, 0)) return true;
    }
    for (int level = 1; level <= kRunArcadeLevels; ++level) {
        if (leaderboard == LeaderboardFor(RunMode::Arcade, level)) return true;
    }
    return false;
}

}  // namespace

void ApplyRunStart(pw::World& world, const RunHeader& h) {
    // The run-long record as a fresh launch has it, with the run's level.
    GameManager& gm = GameManager::Instance();
    // A mode without levels gets 0, whatever the header's level field holds.
    gm.selected_level = h.mode == RunMode::Arcade ? h.level : 0;
    gm.next_level = false;
    gm.isLogin = false;
    gm.isRevive = false;
    gm.store = 0;
    gm.game_mode = 0;
    GameController::Ads_Counter = 0;

    pw::PreferenceStore& prefs = world.prefs();
    prefs.SetInt(PrefKeys::SlingShot, h.slingshot);
    // Both flags are set whatever slingshot is equipped, since the header records only the
    // equipped one.
    prefs.SetInt(PrefKeys::Sling2Buy, 1);
    prefs.SetInt(PrefKeys::Sling3Buy, 1);
    prefs.SetInt(SkipHelpKey(h.mode), h.skipHelp ? 1 : 0);
    pw::AccessSettings& access = world.Service<pw::AccessSettings>();
    access.togglePull = h.togglePull;
    access.stickSensitivity = h.stickSensitivity;
    access.interfaceScale = h.interfaceScale;
    pw::InputBindings bindings = h.bindings;
    // SetBindings takes the whole set, so the world's own drag setting is copied in first to
    // survive it.
    bindings.drag = world.actions().bindings().drag;
    world.actions().SetBindings(bindings);
    pw::Screen& screen = world.Service<pw::Screen>();
    screen.width = h.screenWidth;
    screen.height = h.screenHeight;

    // The generators are set before PlayRun loads the scene, so draws made while it is built
    // already follow the run. The state goes in beside the seed because earlier draws may have
    // moved it on.
    pw::Random::SetState(h.seed, h.random);
    pw::EffectRandom::SetState(h.effectRandom);
    world.SetClocks({h.clockTime, h.clockStart, h.clockPhysics, h.clockScale});
}

void ApplyRunSensitivity(const RunHeader& h) {
    // Without an IO object this does nothing, and the run would play with whatever sensitivity the
    // game has.
    if (IO::data) IO::data->sensivity = h.sensitivity;
}

PlayedRun PlayRun(const RunReplay& run) {
    const RunHeader& h = run.header;
    // Declared outside the inner block, so it restores the globals after the world is gone and
    // anything its teardown changed is covered too.
    SavedGlobals saved;
    // The match's own lines (flights, the result) stay out of the terminal.
    pw::Log::SetStderrEnabled(false);

    PlayedRun played;
    {
        // No data folder: the world keeps its preferences in memory and
        // reads or writes no file.
        auto world = std::make_unique<pw::World>();
        scenes::RegisterScenes(*world);
        ApplyRunStart(*world, h);

        pw::ScriptedInput script(run.events);
        pw::World& w = *world;
        // A press that names a widget is turned into a point by looking the widget up in this
        // world, so it depends on the interface as it stands at that time.
        script.SetPressResolver([&w](std::string_view name, std::string& problem) {
            return pw::WidgetPressPoint(w, name, &problem);
        });
        // Script times count from the start of the run, while the world's clock starts at
        // clockStart: with 12.5 there, a frame starting at 12.75 feeds the script 0.25.
        const double origin = h.clockStart;
        world->SetInputFeeder(
            [&](double frameStart, pw::Input& input) { script.Feed(frameStart - origin, input); });

        // If the scene fails to load, the result keeps its defaults, and CheckRun refuses it as a
        // run that stops before its match ends.
        if (world->LoadSceneNow(SceneOfRunMode(h.mode))) {
            ApplyRunSensitivity(h);
            for (const pw::FrameTimeRun& frames : run.frameTimes) {
                // Each entry stands for count frames of the same length. The match is tested after
                // every frame, so play stops on the frame that ends it and later recorded frames
                // are ignored.
                for (std::uint64_t i = 0; i < frames.count && !played.ended; ++i) {
                    world->Frame(frames.seconds);
                    ++played.frames;
                    played.seconds += frames.seconds;
                    played.ended = MatchOver();
                }
                if (played.ended) break;
            }
            // The score has to be read while the world still holds its controllers.
            played.score = MatchScore(*world, h.mode).value_or(0);
        }
        // Locals die in reverse order, so the script would go before the world whose feeder refers
        // to it. Resetting here ends the world while the script still exists.
        world.reset();
    }
    return played;
}

RunCheck CheckRun(std::string_view replayText, std::string_view leaderboard,
                  std::int64_t claimedScore) {
    // The caller's board name is cut to 64 characters in the message, so a huge one is not echoed
    // whole.
    if (!IsProvenBoard(leaderboard)) {
        return Refused(leaderboard, "there is no board named '" +
                                        std::string(leaderboard.substr(0, 64)) +
                                        "' whose scores can be proven");
    }
    // Tested before parsing, so an oversized text costs no parsing work.
    if (replayText.size() > pw::kMaxReplayFileBytes) {
        return Refused(leaderboard, "the replay is larger than " +
                                        std::to_string(pw::kMaxReplayFileBytes / (1024 * 1024)) +
                                        " MiB");
    }
    const RunReplayParse parsed = ParseRunReplay(replayText);
    if (!parsed.run) return Refused(leaderboard, "the replay is not a whole run: " + parsed.error);
    const RunReplay& run = *parsed.run;
    if (run.header.version != GameVersion()) {
        return Refused(leaderboard, "the run was played by version " +
                                        run.header.version.substr(0, 40) +
                                        " of the game; this is version " + GameVersion());
    }
    // Parsing has already matched the header's board to its mode and level, so this ties the mode
    // that will be played to the board asked for.
    if (run.header.leaderboard != leaderboard) {
        return Refused(leaderboard, "the run was played for " + run.header.leaderboard +
                                        ", not for " + std::string(leaderboard));
    }
    const PlayedRun played = PlayRun(run);
    if (!played.ended) {
        return Refused(leaderboard, "the run stops before its match ends", played.score);
    }
    // Only equality passes: a run that makes 1250 is refused for a claim of 1300 and for one of
    // 1200, and the refusal carries 1250.
    if (played.score != claimedScore) {
        return Refused(leaderboard,
                       "the run scores " + std::to_string(played.score) + ", not the claimed " +
                           std::to_string(claimedScore),
                       played.score);
    }
    RunCheck check;
    check.accepted = true;
    check.leaderboard = leaderboard;
    check.score = played.score;
    return check;
}

}  // namespace app
