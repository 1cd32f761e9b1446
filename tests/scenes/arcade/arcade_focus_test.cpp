// The keyboard focus in a match: in play no focus takes the keys (they are
// the match's); the start panel and the pause panel, and the controls card
// called over it, are walked and pressed with the keys.

#include <string>

#include "match/game_controller.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "scenes/mode_scene_fixture.hpp"

namespace arcadetest {
namespace {

using pw::Key;

class ArcadeFocus : public ArcadeTest {
  protected:
    pw::FocusManager& focus() { return world->Service<pw::FocusManager>(); }
    std::string Focused() {
        const pw::Selectable* f = focus().focused();
        return f ? f->gameObject().name() : "<none>";
    }
};

TEST_F(ArcadeFocus, InPlayTheKeysAreTheMatchsAndNoFocusShows) {
    StartLevel(1);
    ASSERT_FALSE(Active(match().PanelPause));
    for (const Key key :
         {Key::Space, Key::Up, Key::Down, Key::Left, Key::Right, Key::Tab, Key::Return}) {
        KeyEvent(key, true);
        EXPECT_TRUE(world->input().KeyWentDown(key)) << pw::KeyName(key) << " was taken";
        KeyEvent(key, false);
        EXPECT_EQ(focus().focused(), nullptr) << pw::KeyName(key);
        EXPECT_FALSE(focus().shown()) << pw::KeyName(key);
    }
    EXPECT_FALSE(Active(match().PanelPause)) << "no key pressed the pause button";
}

TEST_F(ArcadeFocus, TheStartPanelStartsOnPlayAndItsToggleIsReached) {
    LevelOptions options;
    options.skipHelp = false;
    StartLevel(1, options);
    ASSERT_TRUE(Active(arcade().PanelStart));
    TapKey(Key::Tab);
    EXPECT_EQ(Focused(), "StartPlay");
    TapKey(Key::Down);
    ASSERT_EQ(Focused(), "ToggleNoShowAgain");
    auto toggle = world->Find("ToggleNoShowAgain")->GetComponent<pw::Toggle>();
    const bool before = toggle->isOn();
    TapKey(Key::Return);
    EXPECT_NE(toggle->isOn(), before);
    TapKey(Key::Up);
    TapKey(Key::Return);
    EXPECT_FALSE(Active(arcade().PanelStart)) << "PLAY started the level";
    EXPECT_EQ(focus().focused(), nullptr) << "in play the focus is gone";
}

TEST_F(ArcadeFocus, ThePausePanelIsWalkedInOrderAndItsButtonsPressed) {
    StartLevel(1);
    TapKey(Key::Escape);
    ASSERT_TRUE(Active(match().PanelPause));
    TapKey(Key::Tab);
    // The sliders from the top, then the buttons two by two.
    std::string walked = Focused();
    for (int i = 0; i < 7; ++i) {
        TapKey(Key::Tab);
        walked += " " + Focused();
    }
    EXPECT_EQ(walked,
              "sensivitySlider musicVolumeSlider soundVolumeSlider TogglePause Restart "
              "LoadMenu Show_Controls sensivitySlider");

    // Right on the sensitivity slider raises it by a tenth of its 1..5 range.
    auto& sensitivity = *match().sensivitySlider;
    const float before = sensitivity.value();
    TapKey(Key::Right);
    EXPECT_NEAR(sensitivity.value(), before + 0.4f, 1e-4f);

    // The controls card over the pause panel takes the focus and gives it back.
    for (int i = 0; i < 6 && Focused() != "Show_Controls"; ++i)
        TapKey(Key::Tab);
    ASSERT_EQ(Focused(), "Show_Controls");
    TapKey(Key::Return);
    EXPECT_EQ(Focused(), "Hide_Controls");
    TapKey(Key::Tab);
    EXPECT_EQ(Focused(), "Hide_Controls") << "the card's one button";
    TapKey(Key::Return);
    EXPECT_EQ(Focused(), "Show_Controls");

    // RESUME: back in play, the keys are the match's again.
    TapKey(Key::Up);
    ASSERT_EQ(Focused(), "Restart") << "up from CONTROLS";
    TapKey(Key::Left);
    ASSERT_EQ(Focused(), "TogglePause");
    TapKey(Key::Return);
    EXPECT_FALSE(Active(match().PanelPause));
    KeyEvent(Key::Left, true);
    EXPECT_TRUE(world->input().KeyWentDown(Key::Left));
    KeyEvent(Key::Left, false);
}

// A match's end panels: the focus starts on the first button and Tab
// walks the panel's buttons, left to right, and no other.
struct EndCase {
    const char* name;
    void (GameController::*end)();
    const char* panel;
    const char* walk;  // the focused button's name after each of three Tabs
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class EndPanels : public ArcadeFocus, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndPanels, AreWalkedButtonByButton) {
    const EndCase& c = GetParam();
    StartLevel(1);
    (match().*c.end)();
    Frames(30);
    ASSERT_TRUE(Active(c.panel)) << c.panel;
    std::string walked;
    for (int i = 0; i < 3; ++i) {
        TapKey(Key::Tab);
        walked += (walked.empty() ? "" : " ") + Focused();
    }
    EXPECT_EQ(walked, c.walk);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, EndPanels,
    ::testing::Values(EndCase{"Won", &GameController::CompleteLevel, "Complete_Panel",
                              "ButtonNextLevel Restart ButtonNextLevel"},
                      EndCase{"Lost", &GameController::FailLevel, "Fail_Panel",
                              "Restart LoadMenu Restart"},
                      EndCase{"OutOfStones", &GameController::Bonus_Time, "WaitToEndPanel",
                              "Revive_Game No_Revive_Game Revive_Game"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace arcadetest
