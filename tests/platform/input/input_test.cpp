/*
 * Feeds hand-made events to an Input and reads back what it makes of them: press, release and held
 * flags for the pointer and the keys, the pointer position, and what passes through the callbacks
 * it is given. The flag cases are tables of frames run through one parameterised test, where
 * BeginFrame opens a frame, Apply takes its events and the flags are read last. The other tests
 * cover what does not fit such a table: the position, Reset, the interface query, and the typing
 * sink beside the recorder.
 */
#include "platform/input/input.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pw {
namespace {

// The point defaults to the middle of the viewport, so a flag case can leave it out; the time
// stays at InputEvent's own default.
InputEvent Pointer(InputEvent::Type type, float x = 0.5f, float y = 0.5f) {
    InputEvent e;
    e.type = type;
    e.point = {x, y};
    return e;
}
InputEvent Down(float x = 0.5f, float y = 0.5f) {
    return Pointer(InputEvent::Type::Down, x, y);
}
InputEvent Move(float x, float y) {
    return Pointer(InputEvent::Type::Move, x, y);
}
InputEvent Up(float x = 0.5f, float y = 0.5f) {
    return Pointer(InputEvent::Type::Up, x, y);
}
InputEvent KeyEvent(Key key, bool pressed) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.pressed = pressed;
    return e;
}

// The keys watched for stray flags. The list is kept by hand, so a new key is watched only once it
// is added here.
constexpr Key kAllKeys[] = {Key::Escape, Key::R,    Key::A,     Key::F11,  Key::Backspace,
                            Key::Delete, Key::Left, Key::Right, Key::Home, Key::End,
                            Key::Return, Key::Tab,  Key::Ctrl,  Key::C,    Key::V,
                            Key::Space,  Key::Up,   Key::Down};

// Compared as a whole, so a case that expects one flag also fails when another is set. The default
// value is the idle state.
struct Flags {
    bool wentDown = false;
    bool wentUp = false;
    bool held = false;
    bool operator==(const Flags&) const = default;
};

void PrintTo(const Flags& f, std::ostream* os) {
    *os << "{down " << f.wentDown << ", up " << f.wentUp << ", held " << f.held << "}";
}

// The flags of the pointer (no key) or of one key.
Flags Read(const Input& in, std::optional<Key> key) {
    if (!key) return {in.PointerWentDown(), in.PointerWentUp(), in.PointerHeld()};
    return {in.KeyWentDown(*key), in.KeyWentUp(*key), in.KeyHeld(*key)};
}

struct Frame {
    std::vector<InputEvent> events;
    Flags expected;
};

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
struct FlagCase {
    std::string name;
    std::optional<Key> subject;  // the pointer when empty
    std::vector<Frame> frames;
};

void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class InputFlags : public testing::TestWithParam<FlagCase> {};

// Each frame: BeginFrame, apply the frame's events, then the subject shows
// the expected flags and nothing else (the pointer, other keys) is touched.
TEST_P(InputFlags, FollowEventsFrameByFrame) {
    const FlagCase& c = GetParam();
    // One Input lives through all the frames of a case, so what is held at the end of a frame
    // carries into the next: the expected flags of a frame depend on the rows before it.
    Input input;
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        // Drops the press and release flags of the frame before but keeps what is held: an empty
        // frame after a press reads held alone. Called after the events instead, it would wipe the
        // flags this frame is about to check.
        input.BeginFrame();
        for (const InputEvent& e : c.frames[f].events)
            input.Apply(e);
        EXPECT_EQ(Read(input, c.subject), c.frames[f].expected);
        if (c.subject) {
            EXPECT_EQ(Read(input, std::nullopt), Flags{});
        }
        for (Key other : kAllKeys) {
            // An empty optional is unequal to every key, so a pointer case checks all of kAllKeys,
            // while a key case leaves out just its own key.
            if (other != c.subject) {
                EXPECT_EQ(Read(input, other), Flags{}) << KeyName(other);
            }
        }
    }
}

// The fields run down, up, held. A tap sets both edges yet is not held, as the release came last.
constexpr Flags kNone{};
constexpr Flags kPressed{true, false, true};
constexpr Flags kHeld{false, false, true};
constexpr Flags kReleased{false, true, false};
constexpr Flags kTapped{true, true, false};

// Edges add up within a frame while held shows the last state: Down, Up, Down in one frame gives
// {true, true, true}, and the next, empty frame reads held alone. An event that changes nothing
// raises no edge, so a Down while held, a key's auto-repeat and an Up with nothing held leave the
// flags as they were.
INSTANTIATE_TEST_SUITE_P(
    Sequences, InputFlags,
    testing::Values(
        FlagCase{"PressHoldRelease",
                 std::nullopt,
                 {{{Down()}, kPressed},
                  {{Move(0.6f, 0.4f)}, kHeld},
                  {{}, kHeld},
                  {{Up()}, kReleased},
                  {{}, kNone}}},
        FlagCase{"TapWithinOneFrame", std::nullopt, {{{Down(), Up()}, kTapped}, {{}, kNone}}},
        FlagCase{"TapThenPressAgainWithinOneFrame",
                 std::nullopt,
                 {{{Down(), Up(), Down()}, {true, true, true}}, {{}, kHeld}}},
        FlagCase{"ReleaseAndPressAgainWithinOneFrame",
                 std::nullopt,
                 {{{Down()}, kPressed}, {{Up(), Down()}, {true, true, true}}}},
        FlagCase{"DownWhileHeldIsNoNewPress",
                 std::nullopt,
                 {{{Down()}, kPressed}, {{Down()}, kHeld}, {{Up(), Up()}, kReleased}}},
        FlagCase{"UpWithNothingHeldIsNoRelease", std::nullopt, {{{Up()}, kNone}}},
        FlagCase{"MoveWithoutPressChangesNoFlag", std::nullopt, {{{Move(0.2f, 0.2f)}, kNone}}},
        FlagCase{"KeyPressHoldRelease",
                 Key::A,
                 {{{KeyEvent(Key::A, true)}, kPressed},
                  {{}, kHeld},
                  {{KeyEvent(Key::A, false)}, kReleased},
                  {{}, kNone}}},
        FlagCase{"KeyTapWithinOneFrame",
                 Key::F11,
                 {{{KeyEvent(Key::F11, true), KeyEvent(Key::F11, false)}, kTapped}}},
        FlagCase{"KeyAutoRepeatIsNoNewPress",
                 Key::Escape,
                 {{{KeyEvent(Key::Escape, true)}, kPressed},
                  {{KeyEvent(Key::Escape, true), KeyEvent(Key::Escape, true)}, kHeld}}},
        FlagCase{"KeyUpWithNothingHeldIsNoRelease", Key::R, {{{KeyEvent(Key::R, false)}, kNone}}}),
    [](const testing::TestParamInfo<FlagCase>& info) { return info.param.name; });

TEST(Input, PointerPositionFollowsEveryPointerEvent) {
    Input input;
    const std::vector<std::pair<InputEvent, ViewportPoint>> steps = {
        {Move(0.1f, 0.2f), {0.1f, 0.2f}},  // recorded even when not held
        {Down(0.3f, 0.4f), {0.3f, 0.4f}},
        {Down(0.35f, 0.45f), {0.35f, 0.45f}},      // ignored press still moves
        {KeyEvent(Key::R, true), {0.35f, 0.45f}},  // keys leave it alone
        {Up(0.7f, 0.8f), {0.7f, 0.8f}},
    };
    for (const auto& [event, expected] : steps) {
        input.Apply(event);
        EXPECT_EQ(input.PointerPosition(), expected);
    }
}

TEST(Input, ResetReleasesEverythingSoALaterReleaseIsIgnored) {
    Input input;
    input.Apply(Down(0.25f, 0.75f));
    input.Apply(KeyEvent(Key::Escape, true));
    // No BeginFrame comes between the presses and the reads below, so Reset has to clear this
    // frame's press flags as well as the held state. Only the position stays.
    input.Reset();
    EXPECT_EQ(Read(input, std::nullopt), Flags{});
    EXPECT_EQ(Read(input, Key::Escape), Flags{});
    EXPECT_EQ(input.PointerPosition(), (ViewportPoint{0.25f, 0.75f}));

    // The releases of the dropped presses arrive later, as from the window.
    input.BeginFrame();
    input.Apply(Up());
    input.Apply(KeyEvent(Key::Escape, false));
    EXPECT_FALSE(input.PointerWentUp());
    EXPECT_FALSE(input.KeyWentUp(Key::Escape));
}

TEST(Input, PointerOverInterfaceAsksTheQueryWithTheCurrentPosition) {
    Input input;
    input.Apply(Move(0.1f, 0.9f));
    EXPECT_FALSE(input.PointerOverInterface()) << "no query installed";

    // Collects each position the query is asked about. Two calls of PointerOverInterface leave two
    // entries, so a Move by itself does not ask.
    std::vector<ViewportPoint> asked;
    // A panel along the left edge of the screen.
    input.SetInterfaceQuery([&](ViewportPoint p) {
        asked.push_back(p);
        return p.x < 0.2f;
    });
    EXPECT_TRUE(input.PointerOverInterface());
    input.Apply(Move(0.5f, 0.9f));
    EXPECT_FALSE(input.PointerOverInterface());
    EXPECT_EQ(asked, (std::vector<ViewportPoint>{{0.1f, 0.9f}, {0.5f, 0.9f}}));

    // A null query takes the installed one out. The point (0.1, 0.9) lies on the panel again, so
    // the old query would still have answered true.
    input.SetInterfaceQuery(nullptr);
    input.Apply(Move(0.1f, 0.9f));
    EXPECT_FALSE(input.PointerOverInterface());
}

// A focused text field takes key presses and typed text through the sink:
// the presses change no key state, releases always do, and the recorder
// still sees every event.
TEST(Input, TheTypingSinkTakesPressesButLeavesReleasesToTheKeys) {
    Input input;
    std::vector<InputEvent> offered, recorded;
    bool typing = false;
    // The sink's answer decides whether an event is taken, so `typing` stands for a text field
    // having the focus.
    input.SetTypingSink([&](const InputEvent& e, const Input& in) {
        offered.push_back(e);
        EXPECT_EQ(&in, &input);
        return typing;
    });
    input.SetRecorder([&](const InputEvent& e) { recorded.push_back(e); });
    InputEvent text;
    text.type = InputEvent::Type::Text;
    text.text = "a";

    input.Apply(KeyEvent(Key::A, true));  // held before the field took the focus
    typing = true;
    input.BeginFrame();
    input.Apply(KeyEvent(Key::R, true));
    input.Apply(text);
    input.Apply(KeyEvent(Key::A, false));
    EXPECT_EQ(Read(input, Key::R), Flags{}) << "a taken press reached the game";
    EXPECT_EQ(Read(input, Key::A), (Flags{false, true, false})) << "the release was lost";
    input.Apply(Down());
    EXPECT_TRUE(input.PointerWentDown()) << "the pointer is never the sink's";

    typing = false;
    input.Apply(KeyEvent(Key::R, false));
    input.Apply(KeyEvent(Key::R, true));
    EXPECT_TRUE(input.KeyWentDown(Key::R));
    // Offered are A down, R down, the text, A up, R up and R down, which makes 6. The recorder
    // also gets the pointer press, which makes 7, including the R press and the text that the sink
    // took.
    EXPECT_EQ(offered.size(), 6u) << "keys and text only";
    EXPECT_EQ(recorded.size(), 7u);
}

}  // namespace
}  // namespace pw
