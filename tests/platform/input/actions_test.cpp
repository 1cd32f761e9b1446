// The action layer read from keys, pad buttons, triggers and the stick: one
// table of frames per kind of source, and the drag a pull without a pointer
// stands for.

#include "platform/input/actions.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pw {
namespace {

InputEvent KeyEvent(Key key, bool pressed) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = key;
    e.pressed = pressed;
    return e;
}
InputEvent Button(PadButton button, bool pressed) {
    InputEvent e;
    e.type = InputEvent::Type::PadButton;
    e.button = button;
    e.pressed = pressed;
    return e;
}
InputEvent Axis(PadAxis axis, float value) {
    InputEvent e;
    e.type = InputEvent::Type::PadAxis;
    e.axis = axis;
    e.value = value;
    return e;
}
InputEvent Plug(bool added) {
    InputEvent e;
    e.type = added ? InputEvent::Type::PadAdded : InputEvent::Type::PadRemoved;
    return e;
}

struct Flags {
    bool wentDown = false, wentUp = false, held = false, lost = false;
    bool operator==(const Flags&) const = default;
};

void PrintTo(const Flags& f, std::ostream* os) {
    *os << "{down " << f.wentDown << ", up " << f.wentUp << ", held " << f.held << ", lost "
        << f.lost << "}";
}

struct Frame {
    std::vector<InputEvent> events;
    Flags pull;
};

struct Source {
    std::string name;
    std::vector<Frame> frames;
};

void PrintTo(const Source& s, std::ostream* os) {
    *os << s.name;
}

class PullFrom : public testing::TestWithParam<Source> {};

TEST_P(PullFrom, EveryFrame) {
    Input input;
    Actions actions(input);
    int n = 0;
    for (const Frame& f : GetParam().frames) {
        input.BeginFrame();
        for (const InputEvent& e : f.events)
            input.Apply(e);
        actions.BeginFrame(0.02f);
        const Flags got{actions.WentDown(Action::Pull), actions.WentUp(Action::Pull),
                        actions.Held(Action::Pull), actions.Lost(Action::Pull)};
        EXPECT_EQ(got, f.pull) << "frame " << n;
        ++n;
    }
}

const Flags kIdle{};
const Flags kDown{true, false, true, false};
const Flags kHeld{false, false, true, false};
const Flags kUp{false, true, false, false};
const Flags kTap{true, true, false, false};
const Flags kLost{false, false, false, true};

INSTANTIATE_TEST_SUITE_P(
    Sources, PullFrom,
    testing::Values(Source{"Space",
                           {{{KeyEvent(Key::Space, true)}, kDown},
                            {{KeyEvent(Key::Space, true)}, kHeld},  // auto-repeat
                            {{}, kHeld},
                            {{KeyEvent(Key::Space, false)}, kUp},
                            {{}, kIdle}}},
                    Source{"SpaceTappedInOneFrame",
                           {{{KeyEvent(Key::Space, true), KeyEvent(Key::Space, false)}, kTap}}},
                    Source{"ButtonA",
                           {{{Plug(true), Button(PadButton::A, true)}, kDown},
                            {{Button(PadButton::A, false)}, kUp}}},
                    // The right trigger presses at half travel and lets go below 0.3, so
                    // a trigger resting between the two does not chatter.
                    Source{"RightTrigger",
                           {{{Axis(PadAxis::RightTrigger, 0.4f)}, kIdle},
                            {{Axis(PadAxis::RightTrigger, 0.5f)}, kDown},
                            {{Axis(PadAxis::RightTrigger, 0.35f)}, kHeld},
                            {{Axis(PadAxis::RightTrigger, 0.6f)}, kHeld},
                            {{Axis(PadAxis::RightTrigger, 0.29f)}, kUp}}},
                    Source{"LeftTriggerDoesNotPull", {{{Axis(PadAxis::LeftTrigger, 1.0f)}, kIdle}}},
                    // Two sources: the pull ends only when the last one lets go.
                    Source{"SpaceAndTrigger",
                           {{{KeyEvent(Key::Space, true)}, kDown},
                            {{Axis(PadAxis::RightTrigger, 1.0f)}, {true, false, true, false}},
                            {{KeyEvent(Key::Space, false)}, kHeld},
                            {{Axis(PadAxis::RightTrigger, 0.0f)}, kUp}}},
                    // A pad removed mid-pull lets go without a release.
                    Source{"TriggerWhenThePadGoes",
                           {{{Plug(true), Axis(PadAxis::RightTrigger, 1.0f)}, kDown},
                            {{Plug(false)}, kLost},
                            {{}, kIdle}}},
                    Source{"ButtonWhenThePadGoes",
                           {{{Button(PadButton::A, true)}, kDown}, {{Plug(false)}, kLost}}},
                    // Space still holds the pull when the pad goes: nothing is lost.
                    Source{"SpaceHeldWhenThePadGoes",
                           {{{KeyEvent(Key::Space, true), Button(PadButton::A, true)}, kDown},
                            {{Plug(false)}, kHeld}}},
                    // An axis value outside the range is dropped, not clamped.
                    Source{"TriggerValueOutOfRange",
                           {{{Axis(PadAxis::RightTrigger, 7.0f)}, kIdle}}}),
    [](const testing::TestParamInfo<Source>& info) { return info.param.name; });

// The other actions from their default keys and buttons: each source raises
// its action and none of the match's actions besides.
TEST(DefaultBindings, RaiseTheirActions) {
    struct Case {
        InputEvent event;
        Action action;
    } const cases[] = {
        {KeyEvent(Key::V, true), Action::View},
        {Button(PadButton::Y, true), Action::View},
        {KeyEvent(Key::Escape, true), Action::Pause},
        {Button(PadButton::Start, true), Action::Pause},
        {KeyEvent(Key::Escape, true), Action::Back},
        {Button(PadButton::B, true), Action::Back},
        {KeyEvent(Key::Up, true), Action::AimUp},
        {KeyEvent(Key::Down, true), Action::AimDown},
        {KeyEvent(Key::Left, true), Action::AimLeft},
        {KeyEvent(Key::Right, true), Action::AimRight},
        {KeyEvent(Key::Tab, true), Action::FocusNext},
        {KeyEvent(Key::Up, true), Action::FocusUp},
        {Button(PadButton::DpadDown, true), Action::FocusDown},
        {KeyEvent(Key::Return, true), Action::Press},
        {Button(PadButton::A, true), Action::Press},
    };
    for (const Case& c : cases) {
        Input input;
        Actions actions(input);
        input.Apply(c.event);
        EXPECT_TRUE(actions.WentDown(c.action)) << ActionName(c.action);
        EXPECT_TRUE(actions.Held(c.action)) << ActionName(c.action);
    }
    // Keys that are not bound raise nothing.
    Input input;
    Actions actions(input);
    input.Apply(KeyEvent(Key::Home, true));
    for (std::size_t a = 0; a < kActionCount; ++a)
        EXPECT_FALSE(actions.Held(static_cast<Action>(a))) << ActionName(static_cast<Action>(a));
}

TEST(ActionNames, RoundTrip) {
    for (std::size_t a = 0; a < kActionCount; ++a) {
        const auto action = static_cast<Action>(a);
        EXPECT_EQ(ActionFromName(ActionName(action)), action) << ActionName(action);
    }
    EXPECT_STREQ(ActionName(static_cast<Action>(kActionCount)), "unknown");
    EXPECT_EQ(ActionFromName("Pull"), std::nullopt);
}

// The drag a pull by keys or a stick stands for.
struct DragFixture : testing::Test {
    Input input;
    Actions actions{input};
    DragTuning tuning;

    void SetUp() override {
        InputBindings b = DefaultBindings();
        tuning.origin = {0.5f, 0.4f};
        tuning.keyRate = 0.25f;
        tuning.stickReach = 0.3f;
        tuning.stickDeadZone = 0.2f;
        tuning.maxOffset = 0.4f;
        b.drag = tuning;
        actions.SetBindings(b);
    }
    void Step(std::vector<InputEvent> events, float seconds = 0.1f) {
        input.BeginFrame();
        for (const InputEvent& e : events)
            input.Apply(e);
        actions.BeginFrame(seconds);
    }
};

TEST_F(DragFixture, HeldArrowsMoveTheOffsetAtTheirRateOnlyDuringAPull) {
    Step({KeyEvent(Key::Right, true)});  // no pull yet: nothing moves
    EXPECT_EQ(actions.DragPoint(), (ViewportPoint{0.5f, 0.4f}));
    Step({KeyEvent(Key::Space, true), KeyEvent(Key::Down, true)});
    Step({});
    Step({KeyEvent(Key::Right, false)});
    // Right for 0.2 s, down for 0.3 s at 0.25 a second.
    EXPECT_NEAR(actions.DragPoint().x, 0.5f + 0.05f, 1e-5f);
    EXPECT_NEAR(actions.DragPoint().y, 0.4f - 0.075f, 1e-5f);
    // Held long, the offset stops at its limit.
    for (int i = 0; i < 30; ++i)
        Step({});
    EXPECT_NEAR(actions.DragPoint().y, 0.4f - 0.4f, 1e-5f);
    // A new pull starts from the origin again.
    Step({KeyEvent(Key::Space, false), KeyEvent(Key::Down, false)});
    Step({KeyEvent(Key::Space, true)}, 0.0f);
    EXPECT_EQ(actions.DragPoint(), (ViewportPoint{0.5f, 0.4f}));
}

TEST_F(DragFixture, TheStickSetsTheOffsetFromItsDeflectionPastTheDeadZone) {
    struct Case {
        float x, y;
        ViewportPoint expected;
    } const cases[] = {
        {0.0f, 0.0f, {0.5f, 0.4f}},
        // Inside the dead zone of 0.2: no offset.
        {0.12f, -0.16f, {0.5f, 0.4f}},
        // 0.6 along x: (0.6 - 0.2) / 0.8 = 0.5 of the reach of 0.3.
        {0.6f, 0.0f, {0.5f + 0.15f, 0.4f}},
        // Length 1 at (0.6, -0.8): full reach along that direction.
        {0.6f, -0.8f, {0.5f + 0.18f, 0.4f - 0.24f}},
        // A diagonal reading past 1 stops at full reach.
        {-1.0f, 1.0f, {0.5f - 0.3f * 0.70710678f, 0.4f + 0.3f * 0.70710678f}},
    };
    for (const Case& c : cases) {
        Step({Axis(PadAxis::LeftX, c.x), Axis(PadAxis::LeftY, c.y)});
        EXPECT_NEAR(actions.DragPoint().x, c.expected.x, 1e-5f) << c.x << "," << c.y;
        EXPECT_NEAR(actions.DragPoint().y, c.expected.y, 1e-5f) << c.x << "," << c.y;
    }
    // The pad going away lets the stick go back to the middle.
    Step({Plug(false)});
    EXPECT_EQ(actions.DragPoint(), (ViewportPoint{0.5f, 0.4f}));
}

}  // namespace
}  // namespace pw
