#include "app/verify/run_check.hpp"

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
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/widget_lookup.hpp"
#include "scenes/scene_list.hpp"
#include "support/log_capture.hpp"
#include "support/run_record.hpp"
#include "support/temp_dir.hpp"
#include "support/working_dir.hpp"

namespace {

// Level 1 won with three side-view throws (10, 9, 10: 28 points) at seed 5
// and frames of 0.0166 s: the replay the runner's own test plays.
constexpr const char* kWinningReplay =
    "0.30 press StartPlay\n"
    "0.60 press SwitchViewMode\n"
    "1.50 down 0.50 0.50\n1.70 move 0.62 0.45\n2.60 up 0.62 0.45\n"
    "5.50 down 0.50 0.50\n5.70 move 0.62 0.45\n6.60 up 0.62 0.45\n"
    "9.50 down 0.50 0.50\n9.70 move 0.62 0.45\n10.60 up 0.62 0.45\n";
constexpr const char* kLevel1 = "pellwick_arcade_level_1";
constexpr std::int64_t kWinningScore = 28;

struct Recorded {
    std::vector<FinishedRun> runs;
    std::vector<std::string> outcomes;  // the game's own outcome lines
};

// Plays `replay` in level 1 as the runner plays a game, a frame of
// `frameTime(i)` seconds at a time, with the run recorder wired as the
// runner wires it, and keeps the runs it finished.
Recorded PlayAndRecord(const char* replay, const std::function<double(int)>& frameTime,
                       int frames) {
    pwtest::ResetGameManager();
    pwtest::TempDir dir;
    pwtest::LogCapture log;
    Recorded recorded;
    {
        pw::Random::Seed(5);
        pw::World world;
        world.SetDataFolder(dir.path().string());
        world.Service<pw::Screen>() = {1280, 720};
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
        world.Service<FinishedRuns>().finished.Subscribe(
            [&](const FinishedRun& run) { recorded.runs.push_back(run); });
        EXPECT_TRUE(world.LoadSceneNow("1_Arcade"));
        for (int i = 0; i < frames; ++i) {
            const double dt = frameTime(i);
            world.Frame(dt);
            runs.EndFrame(dt);
        }
    }
    for (const auto& line : log.lines())
        if (line.level == pw::LogLevel::Outcome) recorded.outcomes.push_back(line.text);
    pwtest::ResetGameManager();
    return recorded;
}

// The score of the level's result line ("level 1 complete: score 28, ..."
// or "level 1 failed: score 12 ..."), as the game logged it while played.
std::int64_t LoggedLevelScore(const std::vector<std::string>& outcomes) {
    for (const std::string& line : outcomes) {
        if (line.rfind("level 1 ", 0) != 0) continue;
        const std::size_t at = line.find("score ");
        if (at != std::string::npos) return std::stoll(line.substr(at + 6));
    }
    return -1;
}

// The recorded win, played once for every case that edits it.
const FinishedRun& RecordedWin() {
    static const FinishedRun win = [] {
        const Recorded played = PlayAndRecord(
            kWinningReplay, [](int) { return 0.0166; }, 1000);
        EXPECT_EQ(played.runs.size(), 1u) << "one match, one run";
        return played.runs.empty() ? FinishedRun{} : played.runs.front();
    }();
    return win;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "no '" << from << "' in the run";
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text up to the start of the line that holds `marker`.
std::string CutBefore(const std::string& text, const std::string& marker) {
    const std::size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos);
    return text.substr(0, text.rfind('\n', at) + 1);
}

// The "run NAME VALUE" line of the run's header.
std::string HeaderLine(const std::string& text, const std::string& name) {
    const std::size_t at = text.find("\nrun " + name + " ");
    if (at == std::string::npos) return "";
    return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(CheckRun, AcceptsARecordedWinWithTheScoreItMade) {
    const FinishedRun& win = RecordedWin();
    EXPECT_EQ(win.leaderboard, kLevel1);
    EXPECT_EQ(win.score, kWinningScore);
    const app::RunCheck check = app::CheckRun(win.replay, kLevel1, kWinningScore);
    EXPECT_TRUE(check.accepted) << check.reason;
    EXPECT_EQ(check.reason, "");
    EXPECT_EQ(check.leaderboard, kLevel1);
    EXPECT_EQ(check.score, kWinningScore);
}

struct Refusal {
    std::string name;
    std::function<std::string(const std::string&)> edit;  // of the recorded run's text
    std::string board;
    std::int64_t score;
    std::string reason;  // a part of the reason
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class CheckRunRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(CheckRunRefuses, SayingWhy) {
    const Refusal& c = GetParam();
    const app::RunCheck check = app::CheckRun(c.edit(RecordedWin().replay), c.board, c.score);
    EXPECT_FALSE(check.accepted);
    EXPECT_NE(check.reason.find(c.reason), std::string::npos) << check.reason;
    EXPECT_EQ(check.leaderboard, c.board);
    // One short printable sentence.
    EXPECT_LT(check.reason.size(), 200u) << check.reason;
    for (const char ch : check.reason)
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << check.reason;
}

std::string Same(const std::string& text) {
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    EditedRuns, CheckRunRefuses,
    testing::Values(
        Refusal{"ForgedScore", Same, kLevel1, kWinningScore + 1, "scores 28, not the claimed 29"},
        Refusal{"ForgedLowerScore", Same, kLevel1, 0, "scores 28, not the claimed 0"},
        Refusal{"AnotherLevelsBoard", Same, "pellwick_arcade_level_2", kWinningScore,
                "played for pellwick_arcade_level_1, not for pellwick_arcade_level_2"},
        Refusal{"AnotherModesBoard", Same, "pellwick_time_attack", kWinningScore,
                "not for pellwick_time_attack"},
        Refusal{"ABoardThatCannotBeProven", Same, "pellwick_leaderboard_top_player", kWinningScore,
                "no board named 'pellwick_leaderboard_top_player'"},
        Refusal{"HeaderBoardEditedToAnotherLevel",
                [](const std::string& t) {
                    return Replaced(t, "run board pellwick_arcade_level_1",
                                    "run board pellwick_arcade_level_2");
                },
                "pellwick_arcade_level_2", kWinningScore,
                "is not the board of this mode and level"},
        Refusal{"HeaderLevelEdited",
                [](const std::string& t) { return Replaced(t, "run level 1\n", "run level 2\n"); },
                kLevel1, kWinningScore, "is not the board of this mode and level"},
        Refusal{"AnotherVersion",
                [](const std::string& t) {
                    return Replaced(t, HeaderLine(t, "version"), "run version 0.0.1-other");
                },
                kLevel1, kWinningScore, "played by version 0.0.1-other of the game"},
        Refusal{"CutInTheEvents", [](const std::string& t) { return CutBefore(t, " up "); },
                kLevel1, kWinningScore, "cut short"},
        Refusal{"CutBeforeTheEndLine",
                [](const std::string& t) { return CutBefore(t, "\nend\n") + "\n"; }, kLevel1,
                kWinningScore, "cut short"},
        Refusal{"CutInTheHeader",
                [](const std::string& t) { return CutBefore(t, "run slingshot"); }, kLevel1,
                kWinningScore, "cut short"},
        Refusal{
            "HeaderLineLeftOut",
            [](const std::string& t) { return Replaced(t, HeaderLine(t, "slingshot") + "\n", ""); },
            kLevel1, kWinningScore, "lacks its 'run slingshot' line"},
        Refusal{"FramesEndBeforeTheMatch",
                [](const std::string& t) {
                    return Replaced(t, "dt 0.0166 x" + std::to_string(861), "dt 0.0166 x500");
                },
                kLevel1, kWinningScore, "stops before its match ends"},
        Refusal{"Oversized",
                [](const std::string& t) {
                    std::string big = t;
                    while (big.size() <= pw::kMaxReplayFileBytes)
                        big += "# " + std::string(1000, 'x') + "\n";
                    return big;
                },
                kLevel1, kWinningScore, "larger than 8 MiB"},
        Refusal{"BadHeaderValue",
                [](const std::string& t) {
                    return Replaced(t, HeaderLine(t, "sensitivity"), "run sensitivity fast");
                },
                kLevel1, kWinningScore, "bad sensitivity 'fast'"},
        Refusal{"AnOldReplayWithoutItsRun", [](const std::string&) { return kWinningReplay; },
                kLevel1, kWinningScore, "no run header"},
        Refusal{"Empty", [](const std::string&) { return ""; }, kLevel1, kWinningScore,
                "no run header"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// A run played at a frame rate that varies from frame to frame (as a
// player's does) is checked at its own frame times and makes the score the
// game made live.
TEST(CheckRun, ReplaysARunOfVaryingFrameTimesToTheSameScore) {
    // A fixed pattern of frame times between about 12 and 21 ms.
    const auto jitter = [](int i) {
        return 1.0 / 60.0 + static_cast<double>((i * 7919) % 9 - 4) * 0.0011;
    };
    const Recorded played = PlayAndRecord(kWinningReplay, jitter, 4000);
    ASSERT_EQ(played.runs.size(), 1u) << "the level did not end";
    const FinishedRun& run = played.runs.front();
    const std::int64_t logged = LoggedLevelScore(played.outcomes);
    ASSERT_GE(logged, 0) << "no result line";
    EXPECT_EQ(run.score, logged);
    const pw::ReplayParseResult parsed = pw::ParseReplay(run.replay);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    EXPECT_GT(parsed.frameTimes.size(), 100u) << "the frame times were not kept one by one";

    const app::RunCheck check = app::CheckRun(run.replay, kLevel1, logged);
    EXPECT_TRUE(check.accepted) << check.reason;
    EXPECT_EQ(check.score, logged);
}

// A worker checks job after job in one process: each check starts from the
// same state and leaves the process's state as it found it.
TEST(CheckRun, ChecksAgainAndAgainLeavingTheProcessAsItWas) {
    const FinishedRun& win = RecordedWin();
    GameManager& gm = GameManager::Instance();
    gm.selected_level = 13;
    gm.store = 1;
    gm.game_mode = 3;
    pw::Random::Seed(77);
    pw::Random::NextBits();
    const std::uint64_t state = pw::Random::State();
    const bool terminal = pw::Log::StderrEnabled();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const app::RunCheck forged = app::CheckRun(win.replay, kLevel1, kWinningScore + 5);
        EXPECT_FALSE(forged.accepted);
        const app::RunCheck check = app::CheckRun(win.replay, kLevel1, kWinningScore);
        EXPECT_TRUE(check.accepted) << check.reason;
    }
    EXPECT_EQ(gm.selected_level, 13);
    EXPECT_EQ(gm.store, 1);
    EXPECT_EQ(gm.game_mode, 3);
    EXPECT_EQ(pw::Random::State(), state);
    EXPECT_EQ(pw::Random::CurrentSeed(), 77u);
    EXPECT_EQ(pw::Log::StderrEnabled(), terminal);
    pwtest::ResetGameManager();
}

// The check keeps everything in memory: nothing lands in the working
// directory (or any data folder).
TEST(CheckRun, WritesNoFile) {
    const FinishedRun& win = RecordedWin();
    pwtest::TempDir dir;
    {
        pwtest::InWorkingDir inside(dir.path());
        EXPECT_TRUE(app::CheckRun(win.replay, kLevel1, kWinningScore).accepted);
    }
    EXPECT_EQ(pwtest::EntriesBelow(dir.path()), std::vector<std::string>{});
}

}  // namespace
