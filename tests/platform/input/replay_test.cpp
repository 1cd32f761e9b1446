/*
 * Checks the text form of recorded input in both directions. ParseReplay and LoadReplayFile turn
 * lines into events, header lines and frame times, or refuse the whole text with the number of the
 * bad line; FormatReplay, FormatReplayEvent and FormatRunReplay print them again. Small builders
 * make the events, ExpectSameEvents compares them within the precision of the four-decimal form,
 * and two tables of bad texts share one refusal test. The recorder is tested through an Input and
 * a file on disk, so the whole path from an applied event to a loaded one is covered.
 */
#include "platform/input/replay.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/input/replay_recorder.hpp"
#include "support/temp_dir.hpp"

namespace pw {

// Stands outside the unnamed namespace on purpose: gtest finds PrintTo through the namespace of
// the argument's type, and that lookup does not reach into an unnamed namespace nested in it.
// Moved below, it would no longer be found and a failing comparison would not print the event as
// its replay line.
void PrintTo(const InputEvent& e, std::ostream* os) {
    *os << FormatReplayEvent(e);
}

namespace {

// The builders take the time first and set just the fields their event type uses. The rest keep
// InputEvent's defaults, which ExpectSameEvents does not look at.
InputEvent Pointer(double time, InputEvent::Type type, float x, float y) {
    InputEvent e;
    e.time = time;
    e.type = type;
    e.point = {x, y};
    return e;
}

InputEvent PressEvent(double time, std::string name) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::Press;
    e.name = std::move(name);
    return e;
}

InputEvent TextEvent(double time, std::string text) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::Text;
    e.text = std::move(text);
    return e;
}

InputEvent PadButtonEvent(double time, PadButton button, bool pressed) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::PadButton;
    e.button = button;
    e.pressed = pressed;
    return e;
}

InputEvent PadAxisEvent(double time, PadAxis axis, float value) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::PadAxis;
    e.axis = axis;
    e.value = value;
    return e;
}

// A pad coming or going carries nothing but its time and type.
InputEvent PadPlug(double time, bool added) {
    InputEvent e;
    e.time = time;
    e.type = added ? InputEvent::Type::PadAdded : InputEvent::Type::PadRemoved;
    return e;
}

InputEvent KeyEvent(double time, Key key, bool pressed) {
    InputEvent e;
    e.time = time;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.pressed = pressed;
    return e;
}

// Compares only the fields that mean something for the expected type. Times, coordinates and axis
// values may differ by 1e-4, because the four-decimal form loses the rest: a time of 0.12345 comes
// back as 0.1234. Keys, names and typed text must match exactly.
void ExpectSameEvents(const std::vector<InputEvent>& actual,
                      const std::vector<InputEvent>& expected) {
    // Guards the indexing below. A failed ASSERT leaves this helper only, and the calling test
    // goes on.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_NEAR(actual[i].time, expected[i].time, 1e-4);
        EXPECT_EQ(actual[i].type, expected[i].type);
        // The branch follows the expected type; a different actual type has already failed on the
        // line above. Down, Move and Up end in the last else, and so would a new event type
        // without a branch of its own.
        if (expected[i].type == InputEvent::Type::Key) {
            EXPECT_EQ(actual[i].key, expected[i].key);
            EXPECT_EQ(actual[i].pressed, expected[i].pressed);
        } else if (expected[i].type == InputEvent::Type::Press) {
            EXPECT_EQ(actual[i].name, expected[i].name);
        } else if (expected[i].type == InputEvent::Type::Text) {
            EXPECT_EQ(actual[i].text, expected[i].text);
        } else if (expected[i].type == InputEvent::Type::PadButton) {
            EXPECT_EQ(actual[i].button, expected[i].button);
            EXPECT_EQ(actual[i].pressed, expected[i].pressed);
        } else if (expected[i].type == InputEvent::Type::PadAxis) {
            EXPECT_EQ(actual[i].axis, expected[i].axis);
            EXPECT_NEAR(actual[i].value, expected[i].value, 1e-4);
        } else if (expected[i].type == InputEvent::Type::PadAdded ||
                   expected[i].type == InputEvent::Type::PadRemoved) {
            // Nothing more to compare.
        } else {
            EXPECT_NEAR(actual[i].point.x, expected[i].point.x, 1e-4);
            EXPECT_NEAR(actual[i].point.y, expected[i].point.y, 1e-4);
        }
    }
}

TEST(KeyNames, RoundTripAndAreLowerCaseOnly) {
    // Walks the enumerators by number, which relies on them running from 0 to kKeyCount - 1
    // without a gap. Two keys that shared a name would fail here, as the name can lead back to
    // only one of them.
    for (std::size_t k = 0; k < kKeyCount; ++k) {
        const auto key = static_cast<Key>(k);
        EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
    }
    // The names a replay file is written with.
    const std::pair<Key, const char*> written[] = {
        {Key::F11, "f11"},       {Key::Backspace, "backspace"},
        {Key::Delete, "delete"}, {Key::Left, "left"},
        {Key::Right, "right"},   {Key::Home, "home"},
        {Key::End, "end"},       {Key::Return, "return"},
        {Key::Tab, "tab"},       {Key::Ctrl, "ctrl"},
        {Key::C, "c"},           {Key::V, "v"},
        {Key::Up, "up"},         {Key::Down, "down"},
        {Key::Shift, "shift"},   {Key::Space, "space"}};
    // The round trip alone would still pass if a key were renamed, so the spellings are pinned
    // too: a changed name would make replays already saved unreadable.
    for (const auto& [key, name] : written)
        EXPECT_STREQ(KeyName(key), name);
    // One past the last key still gives a printable name, so a bad value can be put into a
    // message. The way back is strict: a capital letter or an empty name gives no key.
    EXPECT_STREQ(KeyName(static_cast<Key>(kKeyCount)), "unknown");
    EXPECT_EQ(KeyFromName("Escape"), std::nullopt);
    EXPECT_EQ(KeyFromName(""), std::nullopt);
}

TEST(ParseReplay, ReadsEventsCommentsAndBlankLines) {
    // Tabs, a comment glued to an event, CRLF endings, equal times and no
    // final newline are all fine.
    const std::string text =
        "# seconds  event  arguments\n"
        "0.10  down 0.50 0.50     # pointer pressed at viewport (x, y), origin bottom-left\n"
        "\n"
        "0.30\tmove\t0.62 0.32     # pointer moved while held\r\n"
        "   \t\n"
        "0.90  up   0.62 0.32# released\n"
        "1.50  key  escape down   # keys: escape, r, a, f11 (down | up)\n"
        "2.00  press StartPlay#the play button\n"
        "2.00\tpress  Canvas\xc3\xa9  \n"
        "2.50  key  f11 up";
    const ReplayParseResult r = ParseReplay(text);
    ASSERT_TRUE(r.ok) << r.error;
    // Lines are numbered from 1, so 0 stands for no error.
    EXPECT_EQ(r.errorLine, 0);
    // Ten lines give seven events, as the comment line and the two blank ones leave nothing
    // behind. A `#` ends a field even without a space before it, so `StartPlay#the play button` is
    // a press of StartPlay, and bytes above 0x7f are allowed in a name.
    ExpectSameEvents(r.events,
                     {Pointer(0.10, InputEvent::Type::Down, 0.50f, 0.50f),
                      Pointer(0.30, InputEvent::Type::Move, 0.62f, 0.32f),
                      Pointer(0.90, InputEvent::Type::Up, 0.62f, 0.32f),
                      KeyEvent(1.50, Key::Escape, true), PressEvent(2.0, "StartPlay"),
                      PressEvent(2.0, "Canvas\xc3\xa9"), KeyEvent(2.50, Key::F11, false)});
}

// Typed text: a bare word, or quoted with spaces, `#`, escapes and UTF-8.
TEST(ParseReplay, ReadsTypedTextBareOrQuoted) {
    const std::string text =
        "0.1 text Ann\n"
        "0.2 text \"Ann Lee # not a comment\"   # a comment\n"
        "0.3\ttext\t\"say \\\"hi\\\" \\\\ \\x41\\x0a\"\r\n"
        "0.4 text Zo\xc3\xab#glued comment\n"
        "0.5 text \"\xe2\x82\xac\"\n";
    const ReplayParseResult r = ParseReplay(text);
    ASSERT_TRUE(r.ok) << r.error;
    ExpectSameEvents(r.events, {TextEvent(0.1, "Ann"), TextEvent(0.2, "Ann Lee # not a comment"),
                                TextEvent(0.3, "say \"hi\" \\ A\n"), TextEvent(0.4, "Zo\xc3\xab"),
                                TextEvent(0.5, "\xe2\x82\xac")});
}

TEST(ParseReplay, EmptyTextIsAnEmptyReplay) {
    const ReplayParseResult r = ParseReplay("");
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.events.empty());
}

// `line` is the number the parser must report. It counts from 1 and includes comment and blank
// lines, so it matches what an editor shows. The name becomes part of the test's name, so it holds
// letters and digits only.
struct Refusal {
    std::string name;
    std::string text;
    int line;
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class ParseReplayRefuses : public testing::TestWithParam<Refusal> {};

// Every refusal must keep the same promises: no events, the right line number, and a message that
// names that line. Cases that open with kGood have a valid event before the bad line, so they show
// that events already read are thrown away as well.
TEST_P(ParseReplayRefuses, NamingTheLine) {
    const Refusal& c = GetParam();
    const ReplayParseResult r = ParseReplay(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.events.empty()) << "a refused replay plays nothing";
    EXPECT_EQ(r.errorLine, c.line);
    const std::string prefix = "replay line " + std::to_string(c.line) + ": ";
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // message begins with the prefix.
    EXPECT_EQ(r.error.rfind(prefix, 0), 0u) << r.error;
    // The message stays short and printable whatever the line held.
    EXPECT_LT(r.error.size(), 160u) << r.error;
    // Holds for signed and unsigned char alike: a byte such as 0xfe is either negative and fails
    // the first test, or 254 and fails the second. The cases with escape bytes and binary garbage
    // depend on this, since the message must not carry them to a terminal.
    for (char ch : r.error)
        EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << r.error;
}

const std::string kGood = "0.00 down 0.5 0.5\n";

// Limits are probed just past their edge where there is one: an axis value of 1.0001 where 1 is
// the end, a coordinate of -1.01 where -1 is, and a text one byte over kMaxReplayTextBytes.
// HugeLine holds a valid move and is refused for its length alone, even though the excess is a
// comment. BinaryGarbage passes an explicit length, since a string built from the bare literal
// would end at the zero byte in its middle.
INSTANTIATE_TEST_SUITE_P(
    BadText, ParseReplayRefuses,
    testing::Values(
        Refusal{"UnknownEvent", kGood + "# a comment\n0.1 jump 0.5 0.5\n", 3},
        Refusal{"NumberWithTrailingText", "0.5abc down 0.5 0.5\n", 1},
        Refusal{"NotANumberTime", "nan down 0.5 0.5\n", 1},
        Refusal{"InfiniteTime", "inf down 0.5 0.5\n", 1},
        Refusal{"TimeTooLargeForADouble", "1e999 down 0.5 0.5\n", 1},
        Refusal{"NotANumberCoordinate", kGood + "0.1 move nan 0.5\n", 2},
        Refusal{"HexCoordinate", kGood + "0.1 move 0x1 0.5\n", 2},
        Refusal{"PlusSignedNumber", "+0.1 down 0.5 0.5\n", 1},
        Refusal{"MissingCoordinate", kGood + "0.1 up 0.5\n", 2},
        Refusal{"MissingEvent", "0.1   # nothing else\n", 1},
        Refusal{"ExtraField", kGood + "0.1 up 0.5 0.5 0.5\n", 2},
        Refusal{"MissingKeyState", "0.1 key escape\n", 1},
        Refusal{"UnknownKey", "0.1 key f12 down\n", 1},
        Refusal{"UpperCaseKey", "0.1 key Escape down\n", 1},
        Refusal{"BadKeyState", kGood + "\n0.2 key r pressed\n", 3},
        Refusal{"PressWithoutAName", kGood + "0.2 press   # StartPlay\n", 2},
        Refusal{"PressOfTwoNames", "0.2 press Start Play\n", 1},
        Refusal{"PressNameWithAControlByte", kGood + "0.2 press Start\x1b[2JPlay\n", 2},
        Refusal{"TimeGoesBackwards", "0.5 down 0.5 0.5\n0.4 up 0.5 0.5\n", 2},
        Refusal{"NegativeTime", "-0.1 down 0.5 0.5\n", 1},
        Refusal{"CoordinateAboveRange", kGood + "0.1 move 2.5 0.5\n", 2},
        Refusal{"CoordinateBelowRange", kGood + "0.1 move 0.5 -1.01\n", 2},
        Refusal{"TextWithoutArgument", kGood + "0.1 text   # nothing\n", 2},
        Refusal{"EmptyText", "0.1 text \"\"\n", 1},
        Refusal{"TextWithoutClosingQuote", "0.1 text \"Ann\n", 1},
        Refusal{"TextWithBadEscape", "0.1 text \"a\\nb\"\n", 1},
        Refusal{"TextWithShortHexEscape", "0.1 text \"a\\x4\"\n", 1},
        Refusal{"TextWithRawControl", "0.1 text \"a\tb\"\n", 1},
        Refusal{"BareTextWithQuote", "0.1 text a\"b\n", 1},
        Refusal{"BareTextWithBackslash", "0.1 text a\\b\n", 1},
        Refusal{"TwoBareWords", "0.1 text Ann Lee\n", 1},
        Refusal{"FieldAfterQuotedText", "0.1 text \"Ann\" Lee\n", 1},
        Refusal{"TextTooLong", "0.1 text " + std::string(kMaxReplayTextBytes + 1, 'x') + "\n", 1},
        Refusal{"HugeLine", kGood + "0.1 move 0.5 0.5 #" + std::string(100000, 'x') + "\n", 2},
        Refusal{"PadWithoutWhat", kGood + "0.1 pad\n", 2},
        Refusal{"UnknownPadEvent", "0.1 pad shaken\n", 1},
        Refusal{"PadAddedWithExtra", "0.1 pad added 1\n", 1},
        Refusal{"UnknownPadButton", "0.1 pad button z down\n", 1},
        Refusal{"PadButtonAsKeyName", "0.1 pad button space down\n", 1},
        Refusal{"PadButtonWithoutState", "0.1 pad button a\n", 1},
        Refusal{"BadPadButtonState", "0.1 pad button a pressed\n", 1},
        Refusal{"UnknownPadAxis", "0.1 pad axis wheel 0.5\n", 1},
        Refusal{"PadAxisWithoutValue", "0.1 pad axis leftx\n", 1},
        Refusal{"PadAxisValueNotANumber", "0.1 pad axis leftx nan\n", 1},
        Refusal{"PadAxisAboveRange", "0.1 pad axis righttrigger 1.0001\n", 1},
        Refusal{"PadAxisBelowRange", "0.1 pad axis lefty -2\n", 1},
        Refusal{"PadAxisWithExtra", "0.1 pad axis leftx 0.5 0.5\n", 1},
        Refusal{"BinaryGarbage", kGood + std::string("\x01\xfe\x00\x7f\xff garbage\n", 15), 2}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// The lines of a run replay (header, frame times, end) refuse the whole
// file as the event lines do.
const std::string kEnd = "end\n";

INSTANTIATE_TEST_SUITE_P(
    BadRunLines, ParseReplayRefuses,
    testing::Values(Refusal{"HeaderAfterAnEvent", kGood + "run seed 1\n" + kEnd, 2},
                    Refusal{"HeaderAfterFrameTimes", "dt 0.02\nrun seed 1\n" + kEnd, 2},
                    Refusal{"HeaderWithoutValue", "run seed\n" + kEnd, 1},
                    Refusal{"HeaderWithTwoValues", "run seed 1 2\n" + kEnd, 1},
                    Refusal{"HeaderNameInCapitals", "run Seed 1\n" + kEnd, 1},
                    Refusal{"HeaderNameTooLong",
                            "run " + std::string(kMaxReplayHeaderName + 1, 'a') + " 1\n" + kEnd, 1},
                    Refusal{"HeaderNameTwice", "run seed 1\n# again\nrun seed 2\n" + kEnd, 3},
                    Refusal{"HeaderValueWithAControlByte", "run version 0.1\x1b[2J\n" + kEnd, 1},
                    Refusal{"FrameTimeMissing", "dt\n", 1},
                    Refusal{"FrameTimeZero", "dt 0.016\ndt 0\n", 2},
                    Refusal{"FrameTimeNegative", "dt -0.016\n", 1},
                    Refusal{"FrameTimeOverASecond", "dt 1.0001\n", 1},
                    Refusal{"FrameTimeNotANumber", "dt nan\n", 1},
                    Refusal{"FrameCountWithoutX", "dt 0.02 120\n", 1},
                    Refusal{"FrameCountZero", "dt 0.02 x0\n", 1},
                    Refusal{"FrameCountNegative", "dt 0.02 x-3\n", 1},
                    Refusal{"FrameCountEmpty", "dt 0.02 x\n", 1},
                    Refusal{"FrameCountWithExtra", "dt 0.02 x5 x5\n", 1},
                    Refusal{"FramesBeyondTheCap",
                            "dt 0.01 x" + std::to_string(kMaxReplayFrames) + "\ndt 0.02\n", 2},
                    Refusal{"FrameCountBeyondAnyNumber", "dt 0.01 x99999999999999999999999\n", 1},
                    Refusal{"EndWithAField", "end now\n", 1},
                    Refusal{"EventAfterEnd", kEnd + "# fine\n\n" + kGood, 4},
                    Refusal{"HeaderCutShort", "run seed 1\ndt 0.02 x3\n" + kGood, 4},
                    Refusal{"HeaderAloneCutShort", "run seed 1\n", 2}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

TEST(ParseReplay, ReadsARunsHeaderFrameTimesAndEnd) {
    const ReplayParseResult r = ParseReplay(
        "# a run\nrun version 0.22.0\nrun seed 5\n\ndt 0.0166 x120\ndt 0.017213\n"
        "dt 0.017213 x2   # joins the one before\n"
        "dt 0.0166\n0.5 down 0.5 0.5\nend\n# nothing but comments after it\n\n");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.header.size(), 2u);
    EXPECT_EQ(r.header[0].name, "version");
    EXPECT_EQ(r.header[0].value, "0.22.0");
    EXPECT_EQ(r.header[0].line, 2);
    EXPECT_EQ(r.header[1].name, "seed");
    EXPECT_EQ(r.header[1].value, "5");
    EXPECT_EQ(r.header[1].line, 3);
    // Four `dt` lines make three runs. The single 0.017213 and the `x2` after it join into a count
    // of 3, while the closing 0.0166 stays apart from the first run because only neighbours join.
    // A `dt` without a count is one frame, so the total is 120 + 3 + 1 = 124.
    ASSERT_EQ(r.frameTimes.size(), 3u);
    EXPECT_EQ(r.frameTimes[0].seconds, 0.0166);
    EXPECT_EQ(r.frameTimes[0].count, 120u);
    EXPECT_EQ(r.frameTimes[1].seconds, 0.017213);
    EXPECT_EQ(r.frameTimes[1].count, 3u);
    EXPECT_EQ(r.frameTimes[2].count, 1u);
    EXPECT_EQ(r.frameCount, 124u);
    EXPECT_EQ(r.events.size(), 1u);
    EXPECT_TRUE(r.ended);
}

// A replay of the old kind (events only) loads as it did: no header, no
// frame times (the player's own are used) and no `end` needed; frame times
// alone need no `end` either.
TEST(ParseReplay, LoadsReplaysWithoutTheRunLines) {
    const ReplayParseResult old = ParseReplay(
        "# Level 1 won in the side view\n0.30 press StartPlay\n0.60 press SwitchViewMode\n"
        "1.50 down 0.50 0.50\n1.70 move 0.62 0.45\n2.60 up 0.62 0.45\n");
    ASSERT_TRUE(old.ok) << old.error;
    EXPECT_EQ(old.events.size(), 5u);
    EXPECT_TRUE(old.header.empty());
    EXPECT_TRUE(old.frameTimes.empty());
    // `ended` tells whether an `end` line was read. It may stay false here because there is no
    // `run` line to demand one.
    EXPECT_FALSE(old.ended);
    const ReplayParseResult timed = ParseReplay("dt 0.02 x10\n0.1 down 0.5 0.5\n");
    ASSERT_TRUE(timed.ok) << timed.error;
    EXPECT_EQ(timed.frameCount, 10u);
}

// A run's frame times and event numbers read back bit for bit: sums of
// frame times that no decimal of 4 places holds, and the floats of a
// pointer that moved by pixels.
TEST(FormatRunReplay, ReadsBackExactly) {
    // Seven frame times make six runs: the first two are equal and join, while the last 1/60 has
    // other values before it and starts a run of its own. The value 1.0 is the longest frame time
    // the parser takes, as 1.0001 is refused.
    std::vector<FrameTimeRun> frames;
    const double times[] = {1.0 / 60.0, 1.0 / 60.0, 0.017213, 1.0 / 3.0, 1e-6, 1.0, 1.0 / 60.0};
    for (const double t : times)
        AppendFrameTime(frames, t);
    ASSERT_EQ(frames.size(), 6u) << "equal neighbours share one run";
    EXPECT_EQ(frames[0].count, 2u);

    double start = 0.0;
    std::vector<InputEvent> events;
    for (int i = 0; i < 7; ++i) {
        // Each event lies at the running sum of the frame times, added up in the same order. If
        // its time came back even slightly different, it could fall on the other side of a frame's
        // start when compared with such a sum.
        start += times[i];
        // A value such as 11/1280 has no exact float, so the printed form needs enough digits to
        // lead back to the same one; four decimals would not do.
        const float x = static_cast<float>(i * 37 + 11) / 1280.0f;
        events.push_back(Pointer(start, InputEvent::Type::Move, x, 1.0f - x));
    }
    // Shares its time with the last move, which is allowed: times may repeat but not go back.
    events.push_back(PadAxisEvent(start, PadAxis::LeftX, -1.0f / 3.0f));
    // The line numbers are 0 because these header lines were not read from a text.
    const std::vector<ReplayHeaderLine> header = {{"version", "0.22.0", 0}, {"seed", "5", 0}};
    const std::string text = FormatRunReplay(header, frames, events);
    const ReplayParseResult r = ParseReplay(text);
    ASSERT_TRUE(r.ok) << r.error << "\n" << text;
    EXPECT_TRUE(r.ended);
    ASSERT_EQ(r.header.size(), 2u);
    EXPECT_EQ(r.header[1].value, "5");
    ASSERT_EQ(r.frameTimes.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Exact comparisons from here on, unlike ExpectSameEvents with its 1e-4. A tolerance would
        // hide just the loss of digits this test is there to catch.
        EXPECT_EQ(r.frameTimes[i].seconds, frames[i].seconds) << "run " << i;
        EXPECT_EQ(r.frameTimes[i].count, frames[i].count) << "run " << i;
    }
    ASSERT_EQ(r.events.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(r.events[i].time, events[i].time) << "event " << i;
        EXPECT_EQ(r.events[i].point.x, events[i].point.x) << "event " << i;
        EXPECT_EQ(r.events[i].point.y, events[i].point.y) << "event " << i;
        EXPECT_EQ(r.events[i].value, events[i].value) << "event " << i;
    }
}

// The ends of the coordinate range are in it.
TEST(ParseReplay, TakesCoordinatesAtBothEndsOfTheRange) {
    // The range is -1 to 2 on both axes, ends included, so a pointer outside the viewport can
    // still be written. Whole numbers need no decimal point.
    const ReplayParseResult r = ParseReplay("0.1 down 2.0 -1.0\n0.2 up -1 2\n");
    ASSERT_TRUE(r.ok) << r.error;
    ExpectSameEvents(r.events, {Pointer(0.1, InputEvent::Type::Down, 2.0f, -1.0f),
                                Pointer(0.2, InputEvent::Type::Up, -1.0f, 2.0f)});
}

// The names a pad's events are written with, and the ends of an axis's range.
TEST(ParseReplay, ReadsPadEventsByTheirNames) {
    // In `key up up` the first word is the key and the second its state, so the meaning comes from
    // the position in the line. Stick and trigger values are taken at their ends, -1 and 1.
    const ReplayParseResult r = ParseReplay(
        "0.1 pad added\n"
        "0.2 pad button a down\n"
        "0.2 pad button dpleft up   # the D-pad\n"
        "0.3 pad axis leftx -1\n"
        "0.3 pad axis righttrigger 1.0\n"
        "0.4 key space down\n"
        "0.4 key up up\n"
        "0.5 pad removed\n");
    ASSERT_TRUE(r.ok) << r.error;
    ExpectSameEvents(
        r.events,
        {PadPlug(0.1, true), PadButtonEvent(0.2, PadButton::A, true),
         PadButtonEvent(0.2, PadButton::DpadLeft, false), PadAxisEvent(0.3, PadAxis::LeftX, -1.0f),
         PadAxisEvent(0.3, PadAxis::RightTrigger, 1.0f), KeyEvent(0.4, Key::Space, true),
         KeyEvent(0.4, Key::Up, false), PadPlug(0.5, false)});
}

TEST(PadNames, RoundTripAndAreTheMappingStringsNames) {
    // As with the keys, the walk relies on numbers without gaps and fails when two buttons share a
    // name.
    for (std::size_t b = 0; b < kPadButtonCount; ++b) {
        const auto button = static_cast<PadButton>(b);
        EXPECT_EQ(PadButtonFromName(PadButtonName(button)), button) << PadButtonName(button);
    }
    for (std::size_t a = 0; a < kPadAxisCount; ++a) {
        const auto axis = static_cast<PadAxis>(a);
        EXPECT_EQ(PadAxisFromName(PadAxisName(axis)), axis) << PadAxisName(axis);
    }
    // Pins the spellings a file depends on. They cannot be derived from the enumerators by
    // lowering the case: DpadUp is written `dpup`, not `dpadup`.
    const std::pair<PadButton, const char*> buttons[] = {{PadButton::A, "a"},
                                                         {PadButton::B, "b"},
                                                         {PadButton::Y, "y"},
                                                         {PadButton::Start, "start"},
                                                         {PadButton::LeftShoulder, "leftshoulder"},
                                                         {PadButton::DpadUp, "dpup"},
                                                         {PadButton::DpadRight, "dpright"}};
    for (const auto& [button, name] : buttons)
        EXPECT_STREQ(PadButtonName(button), name);
    EXPECT_STREQ(PadAxisName(PadAxis::LeftY), "lefty");
    EXPECT_STREQ(PadAxisName(PadAxis::RightTrigger), "righttrigger");
    EXPECT_STREQ(PadButtonName(static_cast<PadButton>(kPadButtonCount)), "unknown");
    EXPECT_STREQ(PadAxisName(static_cast<PadAxis>(kPadAxisCount)), "unknown");
    EXPECT_EQ(PadButtonFromName("A"), std::nullopt);
}

TEST(ParseReplay, MillionsOfLinesParseInLinearTime) {
    std::string text;
    // Each copy is two lines, an event with a comment and a blank one, so the parser walks two
    // million lines for one million events. All of them share the time 12.5, which is allowed.
    const std::string line = "12.5 move 0.5 0.5 # comment\n\n";
    const int kLines = 1'000'000;
    // Takes the whole size at once, so building the text does not copy it again and again while it
    // grows.
    text.reserve(line.size() * kLines);
    for (int i = 0; i < kLines; ++i)
        text += line;
    const ReplayParseResult r = ParseReplay(text);
    ASSERT_TRUE(r.ok) << r.error;
    // The test holds no clock of its own. A parser whose work per line grew with the text would
    // show up as a very long run.
    EXPECT_EQ(r.events.size(), static_cast<std::size_t>(kLines));
}

TEST(FormatReplay, ParsesBackToTheSameEvents) {
    // Times never go back in this list, because the parser would refuse the printed text
    // otherwise. The text of kMaxReplayTextBytes escape bytes prints as \x1b for each, four
    // characters a byte, and must still be taken: the limit counts the bytes that were typed, not
    // their printed form.
    const std::vector<InputEvent> events = {
        Pointer(0.1, InputEvent::Type::Down, 0.5f, 0.5f),
        Pointer(0.12345, InputEvent::Type::Move, -0.25f, 1.75f),
        Pointer(0.9, InputEvent::Type::Up, 0.62f, 0.32f),
        KeyEvent(1.5, Key::Escape, true),
        KeyEvent(1.5, Key::R, false),
        KeyEvent(2.0, Key::A, true),
        KeyEvent(36000.25, Key::F11, false),
        PressEvent(36000.5, "StartPlay"),
        KeyEvent(36000.5, Key::Ctrl, true),
        KeyEvent(36000.5, Key::V, true),
        // Whatever bytes were typed: quotes, backslashes, `#`, control
        // bytes, UTF-8 and a malformed byte.
        TextEvent(36001, "a \"b\" \\ # \x01\x7f\xc3\xa9\xff"),
        TextEvent(36001, std::string(kMaxReplayTextBytes, '\x1b')),
        // A keyboard and a pad in a match.
        KeyEvent(36002, Key::Space, true),
        KeyEvent(36002, Key::Up, true),
        KeyEvent(36002, Key::Down, false),
        PadPlug(36003, true),
        PadButtonEvent(36003, PadButton::A, true),
        PadButtonEvent(36003, PadButton::DpadRight, false),
        PadAxisEvent(36003.5, PadAxis::LeftX, -0.6543f),
        PadAxisEvent(36003.5, PadAxis::LeftY, 1.0f),
        PadAxisEvent(36003.5, PadAxis::RightTrigger, 0.0f),
        PadPlug(36004, false),
    };
    const std::string text = FormatReplay(events);
    // The parser skips that line as a comment, so it adds no event to those compared below.
    EXPECT_EQ(text.front(), '#') << "the file starts with a comment line";
    const ReplayParseResult r = ParseReplay(text);
    ASSERT_TRUE(r.ok) << r.error;
    ExpectSameEvents(r.events, events);
    // Printing what was parsed gives the same text again.
    EXPECT_EQ(FormatReplay(r.events), text);
}

TEST(FormatReplayEvent, PrintsFourDecimalsAndNeverMovesATimeLater) {
    struct Case {
        InputEvent event;
        std::string line;
    };
    // Only times are cut down; coordinates and axis values go to the nearest step, so 0.12346
    // prints as 0.1235 and 0.33336 as 0.3334. Typed text is printed in quotes, with a quote and a
    // backslash escaped and a control byte such as a tab written as \x09.
    const Case cases[] = {
        {Pointer(0.1, InputEvent::Type::Down, 0.5f, 0.5f), "0.1000 down 0.5000 0.5000"},
        {Pointer(0.3, InputEvent::Type::Move, 0.62f, 0.32f), "0.3000 move 0.6200 0.3200"},
        {Pointer(0.9, InputEvent::Type::Up, 0.12346f, 0.0f), "0.9000 up 0.1235 0.0000"},
        {KeyEvent(1.5, Key::Escape, true), "1.5000 key escape down"},
        {KeyEvent(2, Key::F11, false), "2.0000 key f11 up"},
        {PressEvent(2, "StartPlay"), "2.0000 press StartPlay"},
        {KeyEvent(2, Key::Backspace, true), "2.0000 key backspace down"},
        {TextEvent(2, "Ann Lee"), "2.0000 text \"Ann Lee\""},
        {KeyEvent(3, Key::Space, true), "3.0000 key space down"},
        {PadPlug(3, true), "3.0000 pad added"},
        {PadButtonEvent(3, PadButton::Start, false), "3.0000 pad button start up"},
        {PadAxisEvent(3, PadAxis::LeftY, -0.5f), "3.0000 pad axis lefty -0.5000"},
        {PadAxisEvent(3, PadAxis::RightTrigger, 0.33336f), "3.0000 pad axis righttrigger 0.3334"},
        {PadPlug(4, false), "4.0000 pad removed"},
        {TextEvent(2, "\"\\\t"), "2.0000 text \"\\\"\\\\\\x09\""},
        // A frame start of 1/60 s: rounding up to 0.0167 would replay the
        // event a frame late.
        {KeyEvent(1.0 / 60, Key::A, true), "0.0166 key a down"},
        // A sum of frame times a hair under a tick stays on it.
        {KeyEvent(0.1 - 1e-12, Key::R, true), "0.1000 key r down"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReplayEvent(c.event), c.line);
}

TEST(LoadReplayFile, ReadsAFileWrittenByTheRecorder) {
    pwtest::TempDir dir;
    // Events reach the recorder through the Input, as in a run, including
    // the ones the Input ignores (so a replay applies exactly the same).
    Input input;
    ReplayRecorder recorder;
    // The recorder hangs on the Input instead of being called directly, so the test also shows
    // that an event which changes no state, such as the second Down while the pointer is held,
    // still ends up in the file.
    input.SetRecorder([&](const InputEvent& e) { recorder.Record(e); });
    // Listed in time order, as the loader refuses a time that goes back. Repeats with equal times
    // are kept as separate events.
    const std::vector<InputEvent> events = {
        Pointer(0.2, InputEvent::Type::Down, 0.4f, 0.6f),
        Pointer(0.2, InputEvent::Type::Down, 0.41f, 0.6f),
        Pointer(0.4, InputEvent::Type::Up, 0.7f, 0.1f),
        KeyEvent(0.5, Key::R, true),
        // Typing, as the window sends it: text, and editing keys with a
        // held key's repeated press.
        TextEvent(0.6, "Ann Lee"),
        KeyEvent(0.7, Key::Backspace, true),
        KeyEvent(0.75, Key::Backspace, true),
        KeyEvent(0.8, Key::Backspace, false),
        KeyEvent(0.9, Key::Ctrl, true),
        KeyEvent(0.9, Key::A, true),
        // A pad, its press while held and a removal while held.
        PadPlug(1.0, true),
        PadButtonEvent(1.1, PadButton::A, true),
        PadButtonEvent(1.1, PadButton::A, true),
        PadAxisEvent(1.2, PadAxis::RightTrigger, 0.75f),
        PadPlug(1.3, false),
    };
    for (const InputEvent& e : events)
        input.Apply(e);

    std::string error;
    // The message is streamed so that a failed save says why; going on without the file would only
    // add a second, less clear failure.
    ASSERT_TRUE(recorder.Save(dir.file("run.replay"), &error)) << error;
    const ReplayParseResult r = LoadReplayFile(dir.file("run.replay"));
    ASSERT_TRUE(r.ok) << r.error;
    ExpectSameEvents(r.events, events);
}

// Covers failures before parsing (no such file, a folder, a file one byte over the size limit) and
// one inside it. The message has to name the path in all four, since the parser by itself knows
// only line numbers.
TEST(LoadReplayFile, RefusesWhatItCannotReadNamingThePath) {
    pwtest::TempDir dir;
    const std::string missing = dir.file("missing.replay");
    const std::string folder = dir.path().string();
    const std::string large = dir.file("large.replay");
    // The stream is a temporary, so it is flushed and closed at the end of the statement, before
    // the file is loaded below. A named stream could still hold its bytes in a buffer.
    std::ofstream(large) << std::string(kMaxReplayFileBytes + 1, '#');
    const std::string broken = dir.file("broken.replay");
    std::ofstream(broken) << "0.1 down 0.5 0.5\n0.2 hop\n";

    for (const std::string& path : {missing, folder, large, broken}) {
        const ReplayParseResult r = LoadReplayFile(path);
        EXPECT_FALSE(r.ok) << path;
        EXPECT_TRUE(r.events.empty()) << path;
        EXPECT_NE(r.error.find(path), std::string::npos) << r.error;
    }
    EXPECT_EQ(LoadReplayFile(broken).errorLine, 2);
}

// Save does not create missing folders; it returns false and puts the path into the message.
TEST(ReplayRecorder, SaveReportsAFolderThatDoesNotExist) {
    pwtest::TempDir dir;
    ReplayRecorder recorder;
    recorder.Record(KeyEvent(0, Key::A, true));
    const std::string path = dir.file("no/such/folder/run.replay");
    std::string error;
    EXPECT_FALSE(recorder.Save(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    // The error pointer is optional: with null, the caller still gets the failure as the return
    // value.
    EXPECT_FALSE(recorder.Save(path, nullptr));
}

}  // namespace
}  // namespace pw
