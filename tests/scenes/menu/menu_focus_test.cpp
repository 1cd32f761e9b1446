// The menu without a mouse: Tab walks every button of the main screen in a
// fixed order and Return presses each one; panels opened by keys take the
// focus and give it back to their opener when the back key closes them.

#include <string>
#include <vector>

#include "menu_fixture.hpp"
#include "platform/device/url_opener.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"

namespace menutest {
namespace {

using pw::Key;

class MenuFocus : public FrontEndTest {
  protected:
    std::string Focused() {
        const pw::Selectable* f = world->Service<pw::FocusManager>().focused();
        return f ? f->gameObject().name() : "<none>";
    }
    // Tab until the named widget has the focus; false after a whole round.
    bool TabTo(const std::string& name, pw::Key key = pw::Key::Tab) {
        for (int i = 0; i < 40; ++i) {
            if (world->Service<pw::FocusManager>().shown() && Focused() == name) return true;
            Tap(key);
        }
        return false;
    }
};

// What Return on a main-screen button leads to. SameAsTap: the same log
// lines as a tap on the button in a fresh run (what the free coins do
// depends on the advert stand-ins).
enum class Leads { Panel, Scene, Address, LogLine, SameAsTap };

struct WalkCase {
    int tabs;            // after the first Tab, which only shows the focus
    const char* button;  // the button then focused
    Leads leads;
    const char* what;  // the panel, scene, start of the address or log line
};

void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.tabs << " tabs: " << c.button;
}

class MenuWalk : public MenuFocus, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(MenuWalk, TabsThenReturnPressTheButtonInOrder) {
    const WalkCase& c = GetParam();
    OpenMenu();
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "ButtonArcadeMode") << "the focus starts on ARCADE";
    for (int i = 0; i < c.tabs; ++i)
        Tap(Key::Tab);
    ASSERT_EQ(Focused(), c.button);
    const std::size_t mark = log.lines().size();
    Tap(Key::Return);
    Run(2.5);  // the modes open behind the loading cover
    const auto textsFrom = [&](std::size_t first) {
        std::vector<std::string> texts;
        // The focus's own lines aside: a tap moves no focus.
        for (std::size_t i = first; i < log.lines().size(); ++i) {
            if (log.lines()[i].text.rfind("focus: ", 0) != 0) texts.push_back(log.lines()[i].text);
        }
        return texts;
    };
    switch (c.leads) {
        case Leads::Panel:
            EXPECT_TRUE(Shown(c.what)) << c.what;
            break;
        case Leads::Scene:
            EXPECT_EQ(scene(), c.what);
            break;
        case Leads::Address: {
            const auto& opened = world->Service<pw::UrlOpener>().opened();
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].rfind(c.what, 0), 0u) << opened[0];
            break;
        }
        case Leads::LogLine:
            EXPECT_TRUE(log.contains(c.what)) << c.what;
            break;
        case Leads::SameAsTap: {
            const std::vector<std::string> byKey = textsFrom(mark);
            EXPECT_FALSE(byKey.empty());
            NewWorld();
            OpenMenu();
            const std::size_t tapMark = log.lines().size();
            ASSERT_TRUE(Press(c.button));
            Run(2.5);
            EXPECT_EQ(byKey, textsFrom(tapMark));
            break;
        }
    }
}

// The main screen's buttons as they are laid out: the modes, the bottom
// row left to right, then the left column top to bottom; a Tab from the
// last one comes back to ARCADE.
INSTANTIATE_TEST_SUITE_P(
    MainScreen, MenuWalk,
    ::testing::Values(WalkCase{0, "ButtonArcadeMode", Leads::Panel, "LevelsPanel"},
                      WalkCase{1, "ButtonTimeMode", Leads::Scene, "2_TimeAttack"},
                      WalkCase{2, "ButtonDistanceMode", Leads::Scene, "3_DistanceKing"},
                      WalkCase{3, "switchSettings", Leads::Panel, "panelSettings"},
                      WalkCase{4, "Button_Player_Profile", Leads::Panel, "ProfilePanel"},
                      WalkCase{5, "Button_Shop_Open", Leads::Panel, "ShopPanel"},
                      WalkCase{6, "Button_Free_Coins", Leads::SameAsTap, ""},
                      WalkCase{7, "Button_Quit_Game", Leads::Panel, "QuitPanel"},
                      WalkCase{8, "OnAndroidTextSharingClick", Leads::LogLine, "share: "},
                      WalkCase{9, "RateGame", Leads::Address, "https://play.google.com/"},
                      WalkCase{10, "Button_MoreApps", Leads::Address, "https://play.google.com/"},
                      WalkCase{11, "Button_Open_Services", Leads::Panel, "ServicesPanel"},
                      WalkCase{12, "ButtonArcadeMode", Leads::Panel, "LevelsPanel"}),
    [](const auto& info) {
        return std::to_string(info.param.tabs) + "_" + std::string(info.param.button);
    });

TEST_F(MenuFocus, TheArrowsGoAcrossTheMainScreen) {
    OpenMenu();
    Tap(Key::Down);  // shows the focus on ARCADE
    const std::pair<pw::Key, const char*> steps[] = {
        {Key::Down, "ButtonTimeMode"},
        {Key::Down, "ButtonDistanceMode"},
        {Key::Down, "Button_Quit_Game"},
        {Key::Left, "Button_Free_Coins"},
        // Up from the middle of the bottom row: the nearest mode button.
        {Key::Left, "Button_Shop_Open"},
        {Key::Up, "ButtonDistanceMode"},
    };
    for (const auto& [key, expected] : steps) {
        Tap(key);
        EXPECT_EQ(Focused(), expected) << "after " << pw::KeyName(key);
    }
}

// The pad moves the same focus: the D-pad goes across, A presses, B goes
// back a panel at a time and quits on the bare menu, as Escape does.
TEST_F(MenuFocus, ThePadWalksPressesAndGoesBack) {
    OpenMenu();
    TapPad(pw::PadButton::DpadDown);  // shows the focus
    ASSERT_TRUE(world->Service<pw::FocusManager>().shown());
    for (int i = 0; i < 40 && Focused() != "Button_Player_Profile"; ++i)
        TapPad(pw::PadButton::RightShoulder);
    ASSERT_EQ(Focused(), "Button_Player_Profile") << "the shoulder walks the buttons";
    TapPad(pw::PadButton::A);
    ASSERT_TRUE(Shown("ProfilePanel"));
    TapPad(pw::PadButton::B);
    EXPECT_FALSE(Shown("ProfilePanel"));
    EXPECT_EQ(Focused(), "Button_Player_Profile");
    EXPECT_FALSE(pw::Application::QuitRequested());
    TapPad(pw::PadButton::B);
    EXPECT_TRUE(pw::Application::QuitRequested()) << "B on the bare menu quits";
}

TEST_F(MenuFocus, PanelsOpenedByKeysCloseInOrderAndGiveTheFocusBack) {
    OpenMenu();
    ASSERT_TRUE(TabTo("Button_Player_Profile"));
    Tap(Key::Return);
    ASSERT_TRUE(Shown("ProfilePanel"));
    EXPECT_TRUE(TabTo("Country_Dropdown")) << "the profile's widgets are walked";
    Tap(Key::Return);
    ASSERT_TRUE(Shown("Dropdown List"));
    const int country = menu().Country_Dropdown->value();
    const std::string item =
        "Item " + std::to_string(country) + ": " + menu().Country_Dropdown->options[country].text;
    EXPECT_EQ(Focused(), item) << "the list opens on the chosen country";
    Tap(Key::Down);
    Tap(Key::Return);
    EXPECT_FALSE(Shown("Dropdown List"));
    EXPECT_EQ(menu().Country_Dropdown->value(), country + 1) << "the option below was chosen";
    EXPECT_EQ(Focused(), "Country_Dropdown");

    Tap(Key::Return);
    ASSERT_TRUE(Shown("Dropdown List"));
    Tap(Key::Escape);
    EXPECT_FALSE(Shown("Dropdown List"));
    EXPECT_TRUE(Shown("ProfilePanel"));
    EXPECT_EQ(Focused(), "Country_Dropdown");
    Tap(Key::Escape);
    EXPECT_FALSE(Shown("ProfilePanel"));
    EXPECT_EQ(Focused(), "Button_Player_Profile");
    EXPECT_FALSE(pw::Application::QuitRequested());
    Tap(Key::Return);
    EXPECT_TRUE(Shown("ProfilePanel")) << "Return on the opener opens it again";
}

TEST_F(MenuFocus, TheStoreBuysAndEquipsWithTheKeys) {
    prefs().SetInt(PrefKeys::TotalCash, 300);
    OpenMenu();
    ASSERT_TRUE(TabTo("Button_Shop_Open"));
    Tap(Key::Return);
    ASSERT_TRUE(Shown("ShopPanel"));
    EXPECT_EQ(Focused(), "UseSling1") << "the store opens on the first card's button";
    Tap(Key::Right);
    ASSERT_EQ(Focused(), "Buy2SlingButton");
    Tap(Key::Return);
    // The purchase's answer arrives once the store has written.
    prefs().Flush();
    Frames(2);
    EXPECT_EQ(prefs().GetInt(PrefKeys::Sling2Buy), 1);
    EXPECT_EQ(Focused(), "UseSling2") << "the equip button in the bought one's place";
    Tap(Key::Return);
    EXPECT_EQ(prefs().GetInt(PrefKeys::SlingShot), 2);
    Tap(Key::Right);
    ASSERT_EQ(Focused(), "Buy3SlingButton");
    Tap(Key::Return);
    prefs().Flush();
    Frames(2);
    ASSERT_TRUE(Shown("Low_Coins_Panel")) << "600 coins asked of none";
    Tap(Key::Return);
    EXPECT_FALSE(Shown("Low_Coins_Panel")) << "its OK has the focus";
    EXPECT_EQ(Focused(), "Buy3SlingButton");
    Tap(Key::Escape);
    EXPECT_FALSE(Shown("ShopPanel"));
    EXPECT_EQ(Focused(), "Button_Shop_Open");
}

TEST_F(MenuFocus, TheNameFieldEditsOnReturnAndTheKeysTypeIntoIt) {
    OpenMenu();
    ASSERT_TRUE(TabTo("Button_Player_Profile"));
    Tap(Key::Return);
    ASSERT_TRUE(TabTo("Player_Name_Field"));
    Tap(Key::Return);
    Type("Kim");
    Tap(Key::Return);
    EXPECT_EQ(Focused(), "Player_Name_Field");
    ASSERT_TRUE(TabTo("Button_Back_Player_Profile"));
    Tap(Key::Return);
    EXPECT_FALSE(Shown("ProfilePanel"));
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerName), "Kim");
}

TEST_F(MenuFocus, SettingsSlidersMoveWithTheArrows) {
    OpenMenu();
    ASSERT_TRUE(TabTo("switchSettings"));
    Tap(Key::Return);
    ASSERT_TRUE(TabTo("musicVolumeSlider"));
    pw::Slider& music = *world->Find("musicVolumeSlider")->GetComponent<pw::Slider>();
    const float before = music.value();
    Tap(Key::Right);
    EXPECT_NEAR(music.value(), before + 0.1f, 1e-5f) << "a tenth of the 0..1 range";
    EXPECT_EQ(Focused(), "musicVolumeSlider");
}

// Each panel the main screen opens, reached and walked with the keys alone
// and then with the pad: the panel opens on its chosen widget, each step
// goes to the next widget in the order the panel was built (a locked level
// is passed over) and round to the first again, and pressing its closing
// button closes it and gives the focus back to its opener.
struct PanelCase {
    const char* name;
    const char* opener;  // on the main screen
    const char* panel;
    std::vector<const char*> walk;  // one round, from the widget the panel opens on
    const char* closer;             // the button that closes it
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class PanelWalk : public MenuFocus, public ::testing::WithParamInterface<PanelCase> {
  protected:
    void Step(bool pad) { pad ? TapPad(pw::PadButton::RightShoulder) : Tap(Key::Tab); }
    void PressFocused(bool pad) { pad ? TapPad(pw::PadButton::A) : Tap(Key::Return); }
};

TEST_P(PanelWalk, WalksEveryWidgetInOrderAndItsClosingButtonClosesIt) {
    const PanelCase& c = GetParam();
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "keys");
        if (pad) NewWorld();
        OpenMenu();
        ASSERT_TRUE(TabTo(c.opener));
        PressFocused(pad);
        Run(2.5);  // the level list opens behind the loading cover
        ASSERT_TRUE(Shown(c.panel)) << c.panel;
        std::vector<std::string> walked{Focused()};
        for (std::size_t i = 0; i < c.walk.size(); ++i) {
            Step(pad);
            walked.push_back(Focused());
        }
        std::vector<std::string> expected(c.walk.begin(), c.walk.end());
        expected.push_back(expected.front());  // round again
        EXPECT_EQ(walked, expected);
        for (std::size_t i = 0; i < c.walk.size() && Focused() != c.closer; ++i)
            Step(pad);
        PressFocused(pad);
        EXPECT_FALSE(Shown(c.panel)) << c.panel << " stays open";
        EXPECT_EQ(Focused(), c.opener) << "the focus goes back to the opener";
        EXPECT_EQ(scene(), "0_Menu");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelWalk,
    ::testing::Values(PanelCase{"Settings",
                                "switchSettings",
                                "panelSettings",
                                {"sensivitySlider", "musicVolumeSlider", "soundVolumeSlider",
                                 "graphicsDropdown", "Open_Controls", "Button_Accessibility",
                                 "switchSettings"},
                                "switchSettings"},
                      // Opens on YES; RATE US, added to the box last, comes last.
                      PanelCase{"Quit",
                                "Button_Quit_Game",
                                "QuitPanel",
                                {"Button_Yes_Quit", "Button_No_Quit", "RateUs"},
                                "Button_No_Quit"},
                      // A new player has level 1 only.
                      PanelCase{"Levels",
                                "ButtonArcadeMode",
                                "LevelsPanel",
                                {"Level1", "ButtonLevelsBack"},
                                "ButtonLevelsBack"}),
    [](const auto& info) { return std::string(info.param.name); });

// Back from a won level, and opened from ARCADE, the list has the focus on
// the next level to play (the highest one open), so one press plays it.
struct NextLevelCase {
    int unlocked;  // "unlock_level"
    bool afterWin;
    const char* focused;
    int selected;
};

void PrintTo(const NextLevelCase& c, std::ostream* os) {
    *os << "unlock_level " << c.unlocked << (c.afterWin ? " after a win" : " from ARCADE");
}

class NextLevelFocus : public MenuFocus, public ::testing::WithParamInterface<NextLevelCase> {};

TEST_P(NextLevelFocus, TheListOpensOnTheNextLevelAndPlaysItOnReturn) {
    const NextLevelCase& c = GetParam();
    prefs().SetInt(PrefKeys::unlock_level, c.unlocked);
    prefs().SetInt(PrefKeys::SlingShot, 1);
    GameManager::Instance().next_level = c.afterWin;
    OpenMenu();
    if (!c.afterWin) {
        ASSERT_TRUE(TabTo("ButtonArcadeMode"));
        Tap(Key::Return);
    }
    Run(2.5);  // the cover lifts
    ASSERT_TRUE(Shown("LevelsPanel"));
    EXPECT_EQ(Focused(), c.focused);
    // The first key shows a hidden focus where it stands; then Return plays.
    if (!world->Service<pw::FocusManager>().shown()) Tap(Key::Return);
    Tap(Key::Return);
    EXPECT_EQ(GameManager::Instance().selected_level, c.selected);
}

INSTANTIATE_TEST_SUITE_P(Levels, NextLevelFocus,
                         ::testing::Values(NextLevelCase{1, true, "Level2", 2},
                                           NextLevelCase{2, true, "Level3", 3},
                                           NextLevelCase{2, false, "Level3", 3},
                                           NextLevelCase{0, false, "Level1", 1},
                                           // All open: the last level.
                                           NextLevelCase{19, true, "Level20", 20}),
                         [](const auto& info) {
                             return "Open" + std::to_string(info.param.unlocked) +
                                    (info.param.afterWin ? "AfterAWin" : "FromArcade");
                         });

}  // namespace
}  // namespace menutest
