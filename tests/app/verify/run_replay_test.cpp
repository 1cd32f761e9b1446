/*
 * Checks the text form of a recorded run in both directions. SampleRun builds one run in memory,
 * FormatRunReplay turns it into text and ParseRunReplay reads that text back for a field-by-field
 * comparison. The refusal tests start from the same text, damage one place in it and expect no
 * run, with an error that says why. The refusal table quotes lines of that text literally, so a
 * change to SampleRun's values or to the number format must be carried into the table too. Another
 * table fixes the leaderboard name that goes with a mode and level.
 */
#include "app/verify/run_replay.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A run as the recorder writes it: Arcade level 3, two frame times, a tap.
app::RunReplay SampleRun() {
    app::RunReplay run;
    app::RunHeader& h = run.header;
    h.version = "9.8.7";
    // The largest value 64 bits can hold, so a reader that goes through a signed or floating type
    // would lose it. The SeedBeyond64Bits case asks for one more.
    h.seed = 18446744073709551615ull;
    h.mode = app::RunMode::Arcade;
    h.level = 3;
    h.leaderboard = "pellwick_arcade_level_3";
    // Odd and far above 2^53, so it comes back exactly only if it is never handled as a double.
    h.random = 1234567890123456789ull;
    h.effectRandom = 42;
    // Thirds and sevenths have no short decimal form. The text needs enough digits, here
    // 1.7142857142857142, to give back the very same double.
    h.clockTime = 12.0 / 7.0;
    h.clockStart = 1.0 / 3.0;
    h.clockPhysics = 0.02 / 3.0;
    h.clockScale = 1.5f;
    h.slingshot = 2;
    h.sensitivity = 3.3f;
    h.skipHelp = false;
    h.togglePull = true;
    h.stickSensitivity = 150;
    h.interfaceScale = 125;
    // The middle list is left empty between two filled ones, so the written binding has to keep a
    // place for an empty part.
    h.bindings[pw::Action::Pull] = {{pw::Key::C, pw::Key::Space}, {}, {pw::PadAxis::LeftTrigger}};
    // An action with no keys must come back with no keys, not with some default binding.
    h.bindings[pw::Action::FocusNext].keys.clear();
    h.screenWidth = 1280;
    h.screenHeight = 720;
    // Equal neighbouring times share one entry: the two 1/60 frames become a single entry with
    // count 2, written as "dt 0.016666666666666666 x2", and 0.017213 gets its own.
    pw::AppendFrameTime(run.frameTimes, 1.0 / 60.0);
    pw::AppendFrameTime(run.frameTimes, 1.0 / 60.0);
    pw::AppendFrameTime(run.frameTimes, 0.017213);
    // AppendFrameTime is given only the list of times, so the total is set by hand and has to
    // agree with the entries: 2 + 1 = 3.
    run.frameCount = 3;
    pw::InputEvent down;
    down.type = pw::InputEvent::Type::Down;
    down.time = 1.0 / 60.0;
    down.point = {0.3f, 0.7f};
    run.events.push_back(down);
    return run;
}

// Floating-point fields are compared with exact equality on purpose, since a replay that is off by
// one bit is a different run. One check per field makes a failure point at the field that was
// lost.
TEST(RunReplay, ReadsBackWhatItWrites) {
    const app::RunReplay run = SampleRun();
    const std::string text = app::FormatRunReplay(run);
    const app::RunReplayParse parsed = app::ParseRunReplay(text);
    // Stops here when parsing failed, because the lines below dereference the run. The message
    // shows the error with the full text.
    ASSERT_TRUE(parsed.run) << parsed.error << "\n" << text;
    const app::RunHeader& a = parsed.run->header;
    const app::RunHeader& b = run.header;
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.leaderboard, b.leaderboard);
    EXPECT_EQ(a.random, b.random);
    EXPECT_EQ(a.effectRandom, b.effectRandom);
    EXPECT_EQ(a.clockTime, b.clockTime);
    EXPECT_EQ(a.clockStart, b.clockStart);
    EXPECT_EQ(a.clockPhysics, b.clockPhysics);
    EXPECT_EQ(a.clockScale, b.clockScale);
    EXPECT_EQ(a.slingshot, b.slingshot);
    EXPECT_EQ(a.sensitivity, b.sensitivity);
    EXPECT_EQ(a.skipHelp, b.skipHelp);
    EXPECT_EQ(a.togglePull, b.togglePull);
    EXPECT_EQ(a.stickSensitivity, b.stickSensitivity);
    EXPECT_EQ(a.interfaceScale, b.interfaceScale);
    EXPECT_EQ(a.bindings, b.bindings);
    EXPECT_EQ(a.screenWidth, b.screenWidth);
    EXPECT_EQ(a.screenHeight, b.screenHeight);
    EXPECT_EQ(parsed.run->frameCount, 3u);
    // Three frames in two entries. The size is asserted first because the next line indexes the
    // list.
    ASSERT_EQ(parsed.run->frameTimes.size(), 2u);
    EXPECT_EQ(parsed.run->frameTimes[0].count, 2u);
    ASSERT_EQ(parsed.run->events.size(), 1u);
    EXPECT_EQ(parsed.run->events[0].point.x, 0.3f);
}

// The boards of the modes and levels, as the server names them.
TEST(RunReplay, NamesTheBoardOfEachModeAndLevel) {
    struct Case {
        app::RunMode mode;
        int level;
        const char* board;
    };
    // Levels 1 and 20 are the ends of the valid range and 0 and 21 lie just outside it, where the
    // name is empty. The modes without levels are asked with level 0.
    const Case cases[] = {
        {app::RunMode::Arcade, 1, "pellwick_arcade_level_1"},
        {app::RunMode::Arcade, 9, "pellwick_arcade_level_9"},
        {app::RunMode::Arcade, 20, "pellwick_arcade_level_20"},
        {app::RunMode::Arcade, 0, ""},
        {app::RunMode::Arcade, 21, ""},
        {app::RunMode::TimeAttack, 0, "pellwick_time_attack"},
        {app::RunMode::Distance, 0, "pellwick_distance"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(app::LeaderboardFor(c.mode, c.level), c.board)
            << app::RunModeName(c.mode) << " " << c.level;
    }
}

// One edit to the sample run's text and the refusal it must cause.
struct HeaderRefusal {
    std::string name;
    std::string line;         // whole lines of the sample run (none: "") ...
    std::string replacement;  // ... and what takes its place ("" drops it)
    std::string reason;       // a part of the error
    // False where the fault is something absent or a clash between lines, so that no single line
    // is to blame.
    bool namesTheLine;        // the error names the edited line
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const HeaderRefusal& c, std::ostream* os) {
    *os << c.name;
}

class RunReplayRefuses : public testing::TestWithParam<HeaderRefusal> {};

// Finds the case's line in the formatted text, replaces or drops it, and parses the result. The
// line number is worked out here from the text itself, so the table needs no numbers that shift
// when a header is added.
TEST_P(RunReplayRefuses, NamingWhatIsWrong) {
    const HeaderRefusal& c = GetParam();
    std::string text = app::FormatRunReplay(SampleRun());
    int line = 0;
    if (!c.line.empty()) {
        // The newlines on both sides make this match whole lines: "run level 3" cannot match
        // inside "run level 30". The assertion catches a table entry that no longer fits the
        // formatter's output.
        const std::size_t found = text.find("\n" + c.line + "\n");
        ASSERT_NE(found, std::string::npos) << c.line << " is not a line of\n" << text;
        // Steps over the newline that was matched in front, to the first character of the line
        // itself.
        const std::size_t at = found + 1;
        for (std::size_t i = 0; i < at; ++i)
            line += text[i] == '\n';
        ++line;
        // The extra character is the line's own newline. Taking it along means a dropped line
        // leaves no blank line behind, and a replacement therefore brings its own.
        text.replace(at, c.line.size() + 1, c.replacement.empty() ? "" : c.replacement + "\n");
    }
    const app::RunReplayParse parsed = app::ParseRunReplay(text);
    EXPECT_FALSE(parsed.run);
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
    if (c.namesTheLine) {
        EXPECT_EQ(parsed.errorLine, line) << parsed.error;
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(parsed.error.rfind("replay line " + std::to_string(line) + ": ", 0), 0u)
            << parsed.error;
    }
}

// Numbers sit at or just past a limit where there is one, such as level 0 and 21 around the range
// 1 to 20. The binding cases build their line with FormatBindings, so they follow the sample's
// bindings. NoFrameTimes names two lines joined by a newline, to remove both in one edit.
// LevelInTimeAttack leaves the Arcade board in place as well, yet the error expected is the one
// about the level.
INSTANTIATE_TEST_SUITE_P(
    BadHeaders, RunReplayRefuses,
    testing::Values(
        HeaderRefusal{"UnknownName", "run seed 18446744073709551615", "run colour red",
                      "unknown header 'run colour'", true},
        HeaderRefusal{"SeedBeyond64Bits", "run seed 18446744073709551615",
                      "run seed 18446744073709551616", "bad seed", true},
        HeaderRefusal{"NegativeSeed", "run seed 18446744073709551615", "run seed -1", "bad seed",
                      true},
        HeaderRefusal{"UnknownMode", "run mode arcade", "run mode golf", "bad mode 'golf'", true},
        HeaderRefusal{"LevelZero", "run level 3", "run level 0", "bad level '0' (1 to 20)", true},
        HeaderRefusal{"LevelBeyondTheTable", "run level 3", "run level 21", "bad level '21'", true},
        HeaderRefusal{"LevelNotANumber", "run level 3", "run level three", "bad level", true},
        HeaderRefusal{"BoardOfAnotherLevel", "run board pellwick_arcade_level_3",
                      "run board pellwick_arcade_level_4", "is not the board of this mode", true},
        HeaderRefusal{"BoardOfAnotherMode", "run board pellwick_arcade_level_3",
                      "run board pellwick_distance", "is not the board of this mode", true},
        HeaderRefusal{"LevelInTimeAttack", "run mode arcade", "run mode time_attack",
                      "a level in a mode without levels", false},
        HeaderRefusal{"ArcadeWithoutLevel", "run level 3", "", "lacks its 'run level' line", false},
        HeaderRefusal{"NoVersion", "run version 9.8.7", "", "lacks its 'run version' line", false},
        HeaderRefusal{"NoScreen", "run screen_height 720", "", "lacks its 'run screen_height'",
                      false},
        HeaderRefusal{"NegativeClock", "run clock_time 1.7142857142857142", "run clock_time -1",
                      "bad clock_time", true},
        HeaderRefusal{"PhysicsCarryOfAWholeStep", "run clock_physics 0.006666666666666667",
                      "run clock_physics 0.5", "bad clock_physics", true},
        HeaderRefusal{"TimeScaleTooHigh", "run clock_scale 1.5", "run clock_scale 11",
                      "bad clock_scale", true},
        HeaderRefusal{"InfiniteClock", "run clock_start 0.3333333333333333", "run clock_start inf",
                      "bad clock_start", true},
        HeaderRefusal{"FourthSlingshot", "run slingshot 2", "run slingshot 4", "bad slingshot",
                      true},
        HeaderRefusal{"ZeroSensitivity", "run sensitivity 3.3", "run sensitivity 0",
                      "bad sensitivity", true},
        HeaderRefusal{"HugeSensitivity", "run sensitivity 3.3", "run sensitivity 1e30",
                      "bad sensitivity", true},
        HeaderRefusal{"SkipHelpNotAFlag", "run skip_help 0", "run skip_help 2",
                      "bad skip_help '2' (0 or 1)", true},
        HeaderRefusal{"TogglePullNotAFlag", "run toggle_pull 1", "run toggle_pull yes",
                      "bad toggle_pull", true},
        HeaderRefusal{"StickBelowItsRange", "run stick_sensitivity 150", "run stick_sensitivity 49",
                      "bad stick_sensitivity", true},
        HeaderRefusal{"InterfaceBeyondItsRange", "run interface_scale 125",
                      "run interface_scale 250", "bad interface_scale", true},
        HeaderRefusal{"BindingOfAnUnknownKey",
                      "run bindings " + app::FormatBindings(SampleRun().header.bindings),
                      "run bindings pull=f13//", "bad bindings", true},
        HeaderRefusal{"BindingOfAnUnknownAction",
                      "run bindings " + app::FormatBindings(SampleRun().header.bindings),
                      "run bindings jump=space//", "bad bindings", true},
        HeaderRefusal{"ActionBoundTwice",
                      "run bindings " + app::FormatBindings(SampleRun().header.bindings),
                      "run bindings pull=space//;pull=c//", "bad bindings", true},
        HeaderRefusal{"BindingWithoutItsAxes",
                      "run bindings " + app::FormatBindings(SampleRun().header.bindings),
                      "run bindings pull=space/a", "bad bindings", true},
        HeaderRefusal{"NoScreenWidth", "run screen_width 1280", "run screen_width 0",
                      "bad screen_width", true},
        HeaderRefusal{"NoFrameTimes", "dt 0.016666666666666666 x2\ndt 0.017213", "",
                      "the run has no frame times", false},
        HeaderRefusal{"CutShort", "end", "", "cut short", false}),
    [](const testing::TestParamInfo<HeaderRefusal>& info) { return info.param.name; });

// The event line stands alone, with no run lines before it. The whole message is compared, which
// also shows that it carries no line number.
TEST(RunReplay, RefusesEventsWithoutARun) {
    const app::RunReplayParse parsed = app::ParseRunReplay("0.30 press StartPlay\n");
    EXPECT_FALSE(parsed.run);
    EXPECT_EQ(parsed.error, "the replay has no run header");
}

}  // namespace
