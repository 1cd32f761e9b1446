// The settings' Controls panel as a player uses it: an action's row pressed
// and then a key, a pad button or a trigger rebinds it, and the next run on
// the same data folder plays with it; a key another action holds is refused
// with a line naming that action; Escape, B or CANCEL leave the wait and
// nothing else; RESET TO DEFAULTS; the whole panel by keys alone and by pad
// alone; and a replay's lines rebinding headless.

#include <filesystem>
#include <memory>

#include "frontend/controls_panel.hpp"
#include "persistence/controls_file.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/selectable.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "support/input_events.hpp"

namespace menutest {
namespace {

using pw::Action;
using pw::Key;
using pw::PadButton;

class ControlsPanelTest : public FrontEndTest {
  public:
    using FrontEndTest::Press;
    using FrontEndTest::Tap;
    using FrontEndTest::TapPad;

    // The menu, its settings and the Controls panel, by pointer.
    void OpenControls() {
        OpenMenu();
        ASSERT_TRUE(Press("switchSettings"));
        ASSERT_TRUE(Press("Open_Controls"));
        ASSERT_TRUE(Shown("ControlsPanel"));
    }
    const pw::InputBindings& bindings() { return world->actions().bindings(); }
    pw::AccessSettings& access() { return world->Service<pw::AccessSettings>(); }
    std::string FocusedName() {
        const pw::Selectable* w = world->Service<pw::FocusManager>().focused();
        return w ? w->gameObject().name() : "<none>";
    }
    void TapTrigger(pw::PadAxis axis) {
        Send(pwtest::PadAxisEvent(axis, 1.0f));
        Send(pwtest::PadAxisEvent(axis, 0.0f));
    }
};

// How the row is pressed, and what the wait then catches.
struct RebindCase {
    const char* name;
    const char* row;
    std::function<void(ControlsPanelTest&)> pressRow;
    std::function<void(ControlsPanelTest&)> answer;
    Action action;
    pw::ActionBinding expected;
};

void PrintTo(const RebindCase& c, std::ostream* os) {
    *os << c.name;
}

class Rebinding : public ControlsPanelTest, public ::testing::WithParamInterface<RebindCase> {};

TEST_P(Rebinding, TakesTheNextKeyAndSurvivesARestart) {
    const RebindCase& c = GetParam();
    OpenControls();
    if (HasFatalFailure()) return;
    c.pressRow(*this);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Shown("RebindPanel"));
    EXPECT_EQ(TextOf("RebindText"), std::string("Press a key or a pad button for ") +
                                        TextOf((std::string(c.row) + "Label").c_str()));
    c.answer(*this);
    EXPECT_FALSE(Shown("RebindPanel"));
    EXPECT_EQ(bindings()[c.action], c.expected);
    // Only that action changed.
    pw::InputBindings others = bindings();
    others[c.action] = pw::DefaultBindings()[c.action];
    EXPECT_EQ(others, pw::DefaultBindings());
    const std::string keys = TextOf((std::string(c.row) + "Keys").c_str());
    const std::string pad = TextOf((std::string(c.row) + "Pad").c_str());

    // The next run on this folder plays with it, and lists it so.
    NewWorld();
    OpenControls();
    if (HasFatalFailure()) return;
    EXPECT_EQ(bindings()[c.action], c.expected);
    EXPECT_EQ(TextOf((std::string(c.row) + "Keys").c_str()), keys);
    EXPECT_EQ(TextOf((std::string(c.row) + "Pad").c_str()), pad);
    EXPECT_EQ(log.errors(), 0);
}

const RebindCase kRebinds[] = {
    {"PointerThenAKey",
     "Bind_view",
     [](ControlsPanelTest& t) { ASSERT_TRUE(t.Press("Bind_view")); },
     [](ControlsPanelTest& t) { t.Tap(Key::B); },
     Action::View,
     {{Key::B}, {PadButton::Y}, {}}},
    // The focus opens on the first row; Enter shows it, Enter presses it.
    {"EnterThenAPadButton",
     "Bind_aim_down",
     [](ControlsPanelTest& t) {
         t.Tap(Key::Tab);
         t.Tap(Key::Tab);
         t.Tap(Key::Tab);
         ASSERT_EQ(t.FocusedName(), "Bind_aim_down");
         t.Tap(Key::Return);
     },
     [](ControlsPanelTest& t) { t.TapPad(PadButton::X); },
     Action::AimDown,
     {{Key::Down}, {PadButton::X}, {}}},
    {"PadAThenATrigger",
     "Bind_pull",
     [](ControlsPanelTest& t) {
         t.TapPad(PadButton::A);  // shows the focus on the first row
         ASSERT_EQ(t.FocusedName(), "Bind_pull");
         t.TapPad(PadButton::A);
     },
     [](ControlsPanelTest& t) { t.TapTrigger(pw::PadAxis::LeftTrigger); },
     Action::Pull,
     {{Key::Space}, {}, {pw::PadAxis::LeftTrigger}}},
    {"ADigitForAMenuAction",
     "Bind_press",
     [](ControlsPanelTest& t) { ASSERT_TRUE(t.Press("Bind_press")); },
     [](ControlsPanelTest& t) { t.Tap(Key::Num5); },
     Action::Press,
     {{Key::Num5}, {PadButton::A}, {}}},
};

INSTANTIATE_TEST_SUITE_P(Rows, Rebinding, ::testing::ValuesIn(kRebinds),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* row;
    Action action;
    pw::InputEvent press;
    const char* message;
};

TEST_F(ControlsPanelTest, AKeyOfAnotherActionIsRefusedNamingItAndTheWaitGoesOn) {
    const RefusedCase cases[] = {
        {"Bind_pull", Action::Pull, pwtest::KeyEvent(Key::Up, true), "UP is bound to Aim up"},
        {"Bind_view", Action::View, pwtest::KeyEvent(Key::Space, true), "SPACE is bound to Pull"},
        {"Bind_press", Action::Press, pwtest::PadButtonEvent(PadButton::DpadUp, true),
         "D-PAD UP is bound to Menu up"},
        {"Bind_aim_up", Action::AimUp, pwtest::PadButtonEvent(PadButton::Y, true),
         "Y is bound to Switch view"},
        {"Bind_back", Action::Back, pwtest::KeyEvent(Key::Tab, true), "TAB is bound to Menu next"},
        // The game's own keys.
        {"Bind_view", Action::View, pwtest::KeyEvent(Key::R, true), "R restarts the level"},
        {"Bind_focus_next", Action::FocusNext, pwtest::KeyEvent(Key::A, true),
         "A adds coins on the menu"},
    };
    OpenControls();
    if (HasFatalFailure()) return;
    for (const RefusedCase& c : cases) {
        ASSERT_TRUE(Press(c.row)) << c.row;
        Send(c.press);
        pw::InputEvent release = c.press;
        release.pressed = false;
        Send(release);
        EXPECT_TRUE(Shown("RebindPanel")) << c.message;
        EXPECT_EQ(TextOf("RebindRefusal"), c.message);
        EXPECT_EQ(bindings(), pw::DefaultBindings()) << c.message;
        // Another press is still waited for: CANCEL ends it.
        ASSERT_TRUE(Press("Cancel_Rebind"));
        EXPECT_FALSE(Shown("RebindPanel"));
    }
    // After a refusal a free key is taken at once.
    ASSERT_TRUE(Press("Bind_pull"));
    Tap(Key::Up);
    Tap(Key::K);
    EXPECT_FALSE(Shown("RebindPanel"));
    EXPECT_EQ(bindings()[Action::Pull].keys, std::vector<pw::Key>{pw::Key::K});
    // Keys that Back and Pause share, and a menu's key for a match action, are fine.
    ASSERT_TRUE(Press("Bind_pause"));
    Tap(Key::Backspace);
    ASSERT_TRUE(Press("Bind_back"));
    Tap(Key::Backspace);
    ASSERT_TRUE(Press("Bind_view"));
    Tap(Key::Return);
    EXPECT_EQ(bindings()[Action::Pause].keys, std::vector<pw::Key>{pw::Key::Backspace});
    EXPECT_EQ(bindings()[Action::Back].keys, std::vector<pw::Key>{pw::Key::Backspace});
    EXPECT_EQ(bindings()[Action::View].keys, std::vector<pw::Key>{pw::Key::Return});
}

TEST_F(ControlsPanelTest, EscapeBOrCancelLeaveTheWaitAndNothingElse) {
    const struct {
        const char* name;
        std::function<void(ControlsPanelTest&)> leave;
    } cases[] = {
        {"escape", [](ControlsPanelTest& t) { t.Tap(Key::Escape); }},
        {"pad B", [](ControlsPanelTest& t) { t.TapPad(PadButton::B); }},
        {"cancel", [](ControlsPanelTest& t) { ASSERT_TRUE(t.Press("Cancel_Rebind")); }},
    };
    OpenControls();
    if (HasFatalFailure()) return;
    for (const auto& c : cases) {
        ASSERT_TRUE(Press("Bind_back")) << c.name;
        c.leave(*this);
        EXPECT_FALSE(Shown("RebindPanel")) << c.name;
        // The Controls panel and the settings under it stay open.
        EXPECT_TRUE(Shown("ControlsPanel")) << c.name;
        EXPECT_TRUE(Shown(menu().panelSettings)) << c.name;
        EXPECT_EQ(bindings(), pw::DefaultBindings()) << c.name;
        EXPECT_FALSE(pw::Application::QuitRequested()) << c.name;
    }
    // Out of the wait, Escape closes the panels in order.
    Tap(Key::Escape);
    EXPECT_FALSE(Shown("ControlsPanel"));
    EXPECT_TRUE(Shown(menu().panelSettings));
    Tap(Key::Escape);
    EXPECT_FALSE(Shown(menu().panelSettings));
}

TEST_F(ControlsPanelTest, ResetToDefaultsPutsBackBindingsToggleAndReachForGood) {
    OpenControls();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Press("Bind_pull"));
    Tap(Key::K);
    ASSERT_TRUE(Press("Bind_press"));
    TapPad(PadButton::X);
    ASSERT_TRUE(Press("togglePull"));
    EXPECT_TRUE(access().togglePull);
    // Two steps right on the reach: 150 %.
    for (int i = 0; i < 30 && FocusedName() != "stickSensitivitySlider"; ++i)
        Tap(Key::Tab);
    ASSERT_EQ(FocusedName(), "stickSensitivitySlider");
    Tap(Key::Right);
    Tap(Key::Right);
    EXPECT_EQ(access().stickSensitivity, 150);
    EXPECT_EQ(TextOf("stickSensitivityValue"), "150 %");
    ASSERT_NE(bindings(), pw::DefaultBindings());

    ASSERT_TRUE(Press("Reset_Controls"));
    EXPECT_EQ(bindings(), pw::DefaultBindings());
    EXPECT_FALSE(access().togglePull);
    EXPECT_EQ(access().stickSensitivity, 100);
    EXPECT_EQ(TextOf("Bind_pullKeys"), "SPACE");
    EXPECT_EQ(TextOf("ControlsMessage"), "Back to the default controls");
    NewWorld();
    OpenMenu();
    EXPECT_EQ(bindings(), pw::DefaultBindings());
    EXPECT_FALSE(access().togglePull);
    EXPECT_EQ(access().stickSensitivity, 100);
}

// The panel by one device alone: from the main screen, through the settings,
// a rebind, the toggle and the reach, and back out.
struct Device {
    const char* name;
    std::function<void(ControlsPanelTest&)> next, press, right, back;
};

void PrintTo(const Device& d, std::ostream* os) {
    *os << d.name;
}

class OneDevice : public ControlsPanelTest, public ::testing::WithParamInterface<Device> {};

TEST_P(OneDevice, ReachesEveryPartOfThePanel) {
    const Device& d = GetParam();
    OpenMenu();
    // The focus shows on ARCADE; SETTINGS is the fourth button.
    d.next(*this);
    for (int i = 0; i < 3; ++i)
        d.next(*this);
    ASSERT_EQ(FocusedName(), "switchSettings");
    d.press(*this);
    ASSERT_TRUE(Shown(menu().panelSettings));
    // Sensitivity, music, effects, graphics, then CONTROLS.
    for (int i = 0; i < 4; ++i)
        d.next(*this);
    ASSERT_EQ(FocusedName(), "Open_Controls");
    d.press(*this);
    ASSERT_TRUE(Shown("ControlsPanel"));
    EXPECT_EQ(FocusedName(), "Bind_pull");
    // Every action has its row, in the list's order, then the two settings
    // and the two buttons.
    const char* const order[] = {
        "Bind_aim_up",      "Bind_aim_down",  "Bind_aim_left",   "Bind_aim_right",
        "Bind_view",        "Bind_pause",     "Bind_back",       "Bind_focus_next",
        "Bind_focus_prev",  "Bind_focus_up",  "Bind_focus_down", "Bind_focus_left",
        "Bind_focus_right", "Bind_press",     "togglePull",      "stickSensitivitySlider",
        "Reset_Controls",   "Close_Controls", "Bind_pull"};
    for (const char* name : order) {
        d.next(*this);
        EXPECT_EQ(FocusedName(), name);
    }
    // Pull bound to a free key by this device's press.
    d.press(*this);
    ASSERT_TRUE(Shown("RebindPanel"));
    Tap(Key::G);
    EXPECT_EQ(bindings()[Action::Pull].keys, std::vector<pw::Key>{pw::Key::G});
    EXPECT_EQ(FocusedName(), "Bind_pull");
    for (int i = 0; i < 15; ++i)
        d.next(*this);
    ASSERT_EQ(FocusedName(), "togglePull");
    d.press(*this);
    EXPECT_TRUE(access().togglePull);
    d.next(*this);
    d.right(*this);
    EXPECT_EQ(access().stickSensitivity, 125);
    // Back closes the Controls panel onto CONTROLS, then the settings.
    d.back(*this);
    EXPECT_FALSE(Shown("ControlsPanel"));
    EXPECT_EQ(FocusedName(), "Open_Controls");
    d.back(*this);
    EXPECT_FALSE(Shown(menu().panelSettings));
}

const Device kDevices[] = {
    {"Keys", [](ControlsPanelTest& t) { t.Tap(Key::Tab); },
     [](ControlsPanelTest& t) { t.Tap(Key::Return); },
     [](ControlsPanelTest& t) { t.Tap(Key::Right); },
     [](ControlsPanelTest& t) { t.Tap(Key::Escape); }},
    {"Pad", [](ControlsPanelTest& t) { t.TapPad(PadButton::RightShoulder); },
     [](ControlsPanelTest& t) { t.TapPad(PadButton::A); },
     [](ControlsPanelTest& t) { t.TapPad(PadButton::DpadRight); },
     [](ControlsPanelTest& t) { t.TapPad(PadButton::B); }},
};

INSTANTIATE_TEST_SUITE_P(Alone, OneDevice, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsPanelTest, AReplayRebindsHeadless) {
    const pw::ReplayParseResult parsed = pw::ParseReplay(
        "0.10 press switchSettings\n"
        "0.20 press Open_Controls\n"
        "0.30 press Bind_view\n"
        "0.40 key b down\n"
        "0.44 key b up\n"
        "0.50 press Bind_pull\n"
        "0.60 pad button x down\n"
        "0.64 pad button x up\n");
    ASSERT_TRUE(parsed.ok) << parsed.error;
    auto script = std::make_shared<pw::ScriptedInput>(parsed.events);
    script->SetPressResolver([this](std::string_view name, std::string& problem) {
        return pw::WidgetPressPoint(*world, name, &problem);
    });
    world->SetInputFeeder([script](double t, pw::Input& in) { script->Feed(t, in); });
    OpenMenu();
    ASSERT_TRUE(RunUntil([&] { return script->Finished(); }, 100));
    Frame();
    EXPECT_EQ(bindings()[Action::View].keys, std::vector<pw::Key>{pw::Key::B});
    EXPECT_EQ(bindings()[Action::Pull].buttons, std::vector<PadButton>{PadButton::X});
    EXPECT_TRUE(bindings()[Action::Pull].axes.empty());
    EXPECT_EQ(log.errors(), 0);
}

}  // namespace
}  // namespace menutest
