/*
 * Plays a level 1 win once, keeps its replay text, and checks which claims about such a text are
 * accepted and which are refused, and with what reason. A match goes through PlayAndRecord, which
 * yields the run's text and the logged outcomes; CheckRun then gets only that text, a board and a
 * claimed score. The refusal cases edit copies of the one shared win or claim something false
 * about it. Other tests record matches of their own, with uneven frame times or remapped keys. The
 * last two look at what a check leaves behind in the process and on disk.
 */
#include "app/verify/run_check.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game_state/finished_runs.hpp"
#include "game_state/game_manager.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/input/input_bindings.hpp"
#include "platform/input/replay.hpp"
#include "support/recorded_run.hpp"
#include "support/temp_dir.hpp"
#include "support/working_dir.hpp"

namespace {

using pwtest::kLevel1;
using pwtest::kWinningReplay;
using pwtest::kWinningScore;
using pwtest::LoggedLevelScore;
using pwtest::PlayAndRecord;
using pwtest::Recorded;

// The recorded win, played once for every case that edits it.
const FinishedRun& RecordedWin() {
    // A function-local static is initialised on the first call only, so the match is played once
    // per process and the returned reference stays valid for every test.
    static const FinishedRun win = [] {
        const Recorded played = PlayAndRecord(
            kWinningReplay, [](int) { return 0.0166; }, 1000);
        EXPECT_EQ(played.runs.size(), 1u) << "one match, one run";
        // With no run recorded, an empty one is returned: front() on an empty vector is undefined,
        // and the expectation above has already failed the test.
        return played.runs.empty() ? FinishedRun{} : played.runs.front();
    }();
    return win;
}

// Changes the first occurrence only. A missing `from` fails the test and leaves the text as it
// was, so an edit that no longer matches the run's format is noticed.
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
    // rfind starts at the marker itself, so a marker that begins with a newline, such as
    // "\nend\n", keeps the line before it whole. Without an earlier newline rfind gives npos, and
    // npos + 1 wraps to 0: nothing is kept.
    return text.substr(0, text.rfind('\n', at) + 1);
}

// The "run NAME VALUE" line of the run's header.
std::string HeaderLine(const std::string& text, const std::string& name) {
    // The leading newline ties the match to the start of a line, and the space after the name
    // keeps a longer name with the same beginning from matching.
    const std::size_t at = text.find("\nrun " + name + " ");
    if (at == std::string::npos) return "";
    // The result has no newline at either end: with `at` 10 and the next newline at 30, it is the
    // 19 characters from 11 to 29. Callers that remove the whole line add the newline themselves.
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

// One false claim: `edit` makes the text to check, while `board` and `score` are what is claimed
// for it. The name also becomes the test's name, so it must be unique and hold only letters,
// digits or underscores.
struct Refusal {
    std::string name;
    std::function<std::string(const std::string&)> edit;  // of the recorded run's text
    std::string board;
    std::int64_t score;
    std::string reason;  // a part of the reason
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class CheckRunRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(CheckRunRefuses, SayingWhy) {
    const Refusal& c = GetParam();
    // The edit takes the shared win by const reference and returns a new string, so no case sees
    // another's change.
    const app::RunCheck check = app::CheckRun(c.edit(RecordedWin().replay), c.board, c.score);
    EXPECT_FALSE(check.accepted);
    EXPECT_NE(check.reason.find(c.reason), std::string::npos) << check.reason;
    // A refusal names the board that was claimed, even where the header says another or no such
    // board exists.
    EXPECT_EQ(check.leaderboard, c.board);
    // One short printable sentence.
    EXPECT_LT(check.reason.size(), 200u) << check.reason;
    // The reason may quote words from the text or the claim, such as 'fast', so each character
    // must be printable ASCII; this also rules out a line break.
    for (const char ch : check.reason)
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << check.reason;
}

// For the cases where the text is left intact and the claim alone is false.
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
                    // The header now agrees with the claimed board, so the refusal has to come
                    // from the level line, which still says 1.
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
                    // The frames are written as a time and a repeat count. 861 frames of 0.0166 s
                    // are about 14.3 s; 500 are 8.3 s, too few to reach the result. If the
                    // recorded match takes another number of frames, Replaced fails here and the
                    // count must follow.
                    return Replaced(t, "dt 0.0166 x" + std::to_string(861), "dt 0.0166 x500");
                },
                kLevel1, kWinningScore, "stops before its match ends"},
        Refusal{"Oversized",
                [](const std::string& t) {
                    std::string big = t;
                    // Each filler line adds 1003 bytes, so the loop stops at most that far above
                    // the limit.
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
        // The remainder runs through 0 to 8, so the offset is -4 to 4 steps of 1.1 ms: frame 0
        // lasts 12.3 ms, frame 1 21.1 ms. Neighbouring frames always differ, and nine in a row
        // average 1/60 s.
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
    // Equal frame times could be folded into a count; these cannot, so the list must be long.
    EXPECT_GT(parsed.frameTimes.size(), 100u) << "the frame times were not kept one by one";

    // The claim is the score logged live, not kWinningScore, since other frame times may lead to
    // another score.
    const app::RunCheck check = app::CheckRun(run.replay, kLevel1, logged);
    EXPECT_TRUE(check.accepted) << check.reason;
    EXPECT_EQ(check.score, logged);
}

// The player's own keys are part of the run: level 1 won with the keyboard
// (V, the arrows) with the pull moved from Space to C is proven as it was
// played, and the same input would do nothing with the default keys.
TEST(CheckRun, PlaysTheRunWithThePlayersBindings) {
    std::string replay = "0.30 press StartPlay\n0.60 key v down\n0.65 key v up\n";
    for (const char* start : {"1.50", "5.50", "9.50"}) {
        const double t = std::stod(start);
        const auto at = [t](double dt) { return std::to_string(t + dt); };
        // For the start 1.50: C, right and down go down together, down is let go at 1.63, right at
        // 1.87, and C last at 2.60, which ends the pull.
        replay += at(0) + " key c down\n" + at(0) + " key right down\n" + at(0) +
                  " key down down\n" + at(0.13) + " key down up\n" + at(0.37) + " key right up\n" +
                  at(1.1) + " key c up\n";
    }
    const Recorded played = PlayAndRecord(
        replay.c_str(), [](int) { return 0.0166; }, 1000,
        [](pw::World& w, int i) {
            if (i != 0) return;
            // The whole set is copied, changed and put back, so the other actions keep their keys.
            // Assigning the list drops Space from the pull rather than adding C to it.
            pw::InputBindings bindings = w.actions().bindings();
            bindings[pw::Action::Pull].keys = {pw::Key::C};
            w.actions().SetBindings(bindings);
        });
    ASSERT_EQ(played.runs.size(), 1u);
    const std::int64_t logged = LoggedLevelScore(played.outcomes);
    ASSERT_GE(logged, 25) << "the remapped keys did not win the level";
    // No bindings are passed here: the check can only learn of C from the run's text.
    const app::RunCheck check = app::CheckRun(played.runs[0].replay, kLevel1, logged);
    EXPECT_TRUE(check.accepted) << check.reason;
    EXPECT_EQ(check.score, logged);
}

// A worker checks job after job in one process: each check starts from the
// same state and leaves the process's state as it found it.
TEST(CheckRun, ChecksAgainAndAgainLeavingTheProcessAsItWas) {
    // Fetched before the state below is set, because the first use plays a whole match.
    const FinishedRun& win = RecordedWin();
    GameManager& gm = GameManager::Instance();
    gm.selected_level = 13;
    gm.store = 1;
    gm.game_mode = 3;
    pw::Random::Seed(77);
    // One draw moves the generator past its seed, so merely seeding with 77 again would not bring
    // back the saved state.
    pw::Random::NextBits();
    const std::uint64_t state = pw::Random::State();
    const bool terminal = pw::Log::StderrEnabled();

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // A refusal comes before each acceptance, so anything a refused check left behind would
        // show in the next one.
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
    // Fetched before the directory is entered, so that a match played for the recording is not
    // mistaken for the check's own work.
    const FinishedRun& win = RecordedWin();
    pwtest::TempDir dir;
    {
        pwtest::InWorkingDir inside(dir.path());
        EXPECT_TRUE(app::CheckRun(win.replay, kLevel1, kWinningScore).accepted);
    }
    EXPECT_EQ(pwtest::EntriesBelow(dir.path()), std::vector<std::string>{});
}

}  // namespace
