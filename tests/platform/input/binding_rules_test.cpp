// What may be bound to what: one table of rebinds from the default table
// (taken, refused for a clash, refused as the game's own), what a rebind
// replaces, and how bindings read on screen.

#include "platform/input/binding_rules.hpp"

#include <gtest/gtest.h>

namespace pw {
namespace {

using S = BindingSource;

struct RebindCase {
    const char* name;
    Action action;
    BindingSource source;
    const char* refusal;  // empty: taken
};

void PrintTo(const RebindCase& c, std::ostream* os) {
    *os << c.name;
}

class FromTheDefaults : public testing::TestWithParam<RebindCase> {};

TEST_P(FromTheDefaults, TakesOrRefusesAndOnlyTakesWhatItSays) {
    const RebindCase& c = GetParam();
    InputBindings b = DefaultBindings();
    const RebindOutcome outcome = Rebind(b, c.action, c.source);
    EXPECT_EQ(outcome.refusal, c.refusal);
    EXPECT_EQ(outcome.done, std::string(c.refusal).empty());
    InputBindings expected = DefaultBindings();
    if (outcome.done) {
        ActionBinding& e = expected[c.action];
        switch (c.source.kind) {
            case S::Kind::Key:
                e.keys = {c.source.key};
                break;
            case S::Kind::PadButton:
                e.buttons = {c.source.button};
                e.axes = {};
                break;
            case S::Kind::PadAxis:
                e.buttons = {};
                e.axes = {c.source.axis};
                break;
        }
    }
    EXPECT_EQ(b, expected);
}

const RebindCase kCases[] = {
    {"PullToALetter", Action::Pull, S::OfKey(Key::K), ""},
    {"PullToX", Action::Pull, S::OfButton(PadButton::X), ""},
    {"PullToTheLeftTrigger", Action::Pull, S::OfAxis(PadAxis::LeftTrigger), ""},
    {"PullToItsOwnKey", Action::Pull, S::OfKey(Key::Space), ""},
    // A match's action may take a menu's key, and the other way round.
    {"PullToEnter", Action::Pull, S::OfKey(Key::Return), ""},
    {"PressToSpace", Action::Press, S::OfKey(Key::Space), ""},
    {"AimUpToTheDpad", Action::AimUp, S::OfButton(PadButton::DpadUp), ""},
    // Pause and Back may share: Back pauses in a match.
    {"PauseToB", Action::Pause, S::OfButton(PadButton::B), ""},
    {"BackToStart", Action::Back, S::OfButton(PadButton::Start), ""},
    // Clashes in a match, in the menus, and with Pause, read in both.
    {"PullToUp", Action::Pull, S::OfKey(Key::Up), "UP is bound to Aim up"},
    {"ViewToTheRightTrigger", Action::View, S::OfAxis(PadAxis::RightTrigger),
     "RT is bound to Pull"},
    {"PressToTab", Action::Press, S::OfKey(Key::Tab), "TAB is bound to Menu next"},
    {"FocusUpToStart", Action::FocusUp, S::OfButton(PadButton::Start), "START is bound to Pause"},
    {"BackToEnter", Action::Back, S::OfKey(Key::Return), "ENTER is bound to Menu press"},
    {"ViewToEscape", Action::View, S::OfKey(Key::Escape), "ESC is bound to Pause"},
    // The game's own.
    {"ViewToR", Action::View, S::OfKey(Key::R), "R restarts the level"},
    {"PressToA", Action::Press, S::OfKey(Key::A), "A adds coins on the menu"},
    {"FocusNextToShift", Action::FocusNext, S::OfKey(Key::Shift), "SHIFT turns TAB back"},
    {"BackToCtrl", Action::Back, S::OfKey(Key::Ctrl), "CTRL edits a name"},
    {"AnythingToF11", Action::Pull, S::OfKey(Key::F11), "F11 switches full screen"},
    {"AnythingToGuide", Action::View, S::OfButton(PadButton::Guide), "GUIDE belongs to the system"},
    {"AStickAsAButton", Action::Pull, S::OfAxis(PadAxis::LeftX), "the sticks aim"},
    // Keys that act only in the other place are free.
    {"PressToR", Action::Press, S::OfKey(Key::R), ""},
    {"PullToA", Action::Pull, S::OfKey(Key::A), ""},
    {"PullToShift", Action::Pull, S::OfKey(Key::Shift), ""},
};

INSTANTIATE_TEST_SUITE_P(Rebind, FromTheDefaults, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BindingLabels, ReadAsTheScreenPrintsThem) {
    InputBindings b = DefaultBindings();
    const struct {
        Action action;
        const char* keys;
        const char* pad;
    } defaults[] = {
        {Action::Pull, "SPACE", "A / RT"},
        {Action::AimUp, "UP", "-"},
        {Action::Pause, "ESC", "START"},
        {Action::FocusPrev, "SHIFT+TAB", "LB"},
        {Action::FocusRight, "RIGHT", "D-PAD RIGHT"},
        {Action::Press, "ENTER", "A"},
    };
    for (const auto& d : defaults) {
        EXPECT_EQ(KeysLabel(b, d.action), d.keys) << ActionName(d.action);
        EXPECT_EQ(PadLabel(b, d.action), d.pad) << ActionName(d.action);
    }
    // The backward walk follows the forward walk's key, until it has its own.
    ASSERT_TRUE(Rebind(b, Action::FocusNext, S::OfKey(Key::Num3)).done);
    EXPECT_EQ(KeysLabel(b, Action::FocusPrev), "SHIFT+3");
    ASSERT_TRUE(Rebind(b, Action::FocusPrev, S::OfKey(Key::Num1)).done);
    EXPECT_EQ(KeysLabel(b, Action::FocusPrev), "1");
    b[Action::View].keys = {Key::V, Key::B};
    EXPECT_EQ(KeysLabel(b, Action::View), "V / B");
    b[Action::View].keys = {};
    EXPECT_EQ(KeysLabel(b, Action::View), "-");
}

}  // namespace
}  // namespace pw
