#pragma once
// A level-1 match played as the runner plays one, with the run recorder
// wired as the runner wires it: the runs it finished and the game's own
// outcome lines, for the tests of recording and proving runs.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/run_recorder.hpp"
#include "frontend/slingshot_rules.hpp"
#include "game_state/finished_runs.hpp"
#include "game_state/game_manager.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/random.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/scene_list.hpp"
#include "support/log_capture.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"

namespace pwtest {

// Level 1 won with three side-view throws (10, 9, 10: 28 points) at seed 5
// and frames of 0.0166 s: the replay the runner's own test plays.
inline constexpr const char* kWinningReplay =
    "0.30 press StartPlay\n"
    "0.60 press SwitchViewMode\n"
    "1.50 down 0.50 0.50\n1.70 move 0.62 0.45\n2.60 up 0.62 0.45\n"
    "5.50 down 0.50 0.50\n5.70 move 0.62 0.45\n6.60 up 0.62 0.45\n"
    "9.50 down 0.50 0.50\n9.70 move 0.62 0.45\n10.60 up 0.62 0.45\n";
inline constexpr const char* kLevel1 = "pellwick_arcade_level_1";
inline constexpr std::int64_t kWinningScore = 28;

struct Recorded {
    std::vector<FinishedRun> runs;
    std::vector<std::string> outcomes;  // the game's own outcome lines
};

// Plays `replay` from the load of level 1's scene in `world` (given its
// data folder, screen and options already), a frame of `frameTime(i)`
// seconds at a time, with the run recorder wired as the runner wires it;
// returns the runs it finished.
inline std::vector<FinishedRun> PlayLevel1(
    pw::World& world, const char* replay, const std::function<double(int)>& frameTime, int frames,
    const std::function<void(pw::World&, int)>& during = {}) {
    std::vector<FinishedRun> finished;
    scenes::RegisterScenes(world);
    GameManager::Instance().selected_level = 1;
    if (const auto sling = frontend::RequiredSlingshot(frontend::kModeArcade, 1))
        world.prefs().SetInt(PrefKeys::SlingShot, sling->slingshot);
    pw::ReplayParseResult parsed = pw::ParseReplay(replay);
    EXPECT_TRUE(parsed.ok) << parsed.error;
    pw::ScriptedInput script(std::move(parsed.events));
    script.SetPressResolver([&world](std::string_view name, std::string& problem) {
        return pw::WidgetPressPoint(world, name, &problem);
    });
    app::RunRecorder runs(world);
    world.input().SetRecorder([&](const pw::InputEvent& e) { runs.Record(e); });
    world.SetInputFeeder([&](double at, pw::Input& input) {
        runs.BeginFrame();
        script.Feed(at, input);
    });
    auto& ends = world.Service<FinishedRuns>().finished;
    const auto token = ends.Subscribe([&](const FinishedRun& run) { finished.push_back(run); });
    EXPECT_TRUE(world.LoadSceneNow("1_Arcade"));
    for (int i = 0; i < frames; ++i) {
        const double dt = frameTime(i);
        if (during) during(world, i);
        world.Frame(dt);
        runs.EndFrame(dt);
    }
    // Nothing of this function's may be reached once it returns.
    ends.Unsubscribe(token);
    world.input().SetRecorder({});
    world.SetInputFeeder({});
    return finished;
}

// Plays `replay` in level 1 as the runner plays a game, in a world of its
// own on a fresh data folder at seed 5, and keeps the runs it finished and
// the outcome lines.
inline Recorded PlayAndRecord(const char* replay, const std::function<double(int)>& frameTime,
                              int frames, const std::function<void(pw::World&, int)>& during = {}) {
    pwtest::ResetGameManager();
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    Recorded recorded;
    {
        pw::Random::Seed(5);
        pw::World world;
        world.SetDataFolder(dir.path().string());
        world.Service<pw::Screen>() = {1280, 720};
        recorded.runs = PlayLevel1(world, replay, frameTime, frames, during);
    }
    for (const auto& line : log.lines())
        if (line.level == pw::LogLevel::Outcome) recorded.outcomes.push_back(line.text);
    pwtest::ResetGameManager();
    return recorded;
}

// The score of the level's result line ("level 1 complete: score 28, ..."
// or "level 1 failed: score 12 ..."), as the game logged it while played.
inline std::int64_t LoggedLevelScore(const std::vector<std::string>& outcomes) {
    for (const std::string& line : outcomes) {
        if (line.rfind("level 1 ", 0) != 0) continue;
        const std::size_t at = line.find("score ");
        if (at != std::string::npos) return std::stoll(line.substr(at + 6));
    }
    return -1;
}

}  // namespace pwtest
