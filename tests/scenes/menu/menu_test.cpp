// The splash and the main menu, driven as a player would: taps on named
// buttons, keys and typed text.

#include <limits>

#include "menu_fixture.hpp"
#include "persistence/io.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text_input_events.hpp"
#include "platform/ui/ui_image.hpp"
#include "support/printable.hpp"
#include "support/settings_file.hpp"

namespace menutest {
namespace {

using pw::Key;

// Brackets the change of scene: still the splash at 3.9 seconds, the menu one frame after 4.0.
TEST_F(FrontEndTest, TheSplashGivesWayToTheMenuAfterFourSecondsNotBefore) {
    Open("Splash");
    ASSERT_TRUE(RunUntil([&] { return world->time().time >= 3.9; }));
    EXPECT_EQ(scene(), "Splash");
    ASSERT_TRUE(RunUntil([&] { return world->time().time >= 4.0 + kFrame; }));
    EXPECT_EQ(scene(), "0_Menu");
    EXPECT_EQ(log.count("scene: 0_Menu"), 0) << "scene loads are outcome lines";
    int loads = 0;
    // Adds 1 for each outcome line that starts with "scene: ". The two are the splash and the
    // menu, so a menu loaded twice would give 3.
    for (const auto& line : log.lines())
        loads += line.level == pw::LogLevel::Outcome && line.text.rfind("scene: ", 0) == 0;
    EXPECT_EQ(loads, 2);
}

TEST_F(FrontEndTest, EscapeQuitsAtOnceButTheQuitButtonAsksFirst) {
    OpenMenu();
    // Pressed and not released: the quit comes from the key going down.
    Key(Key::Escape, true);
    EXPECT_TRUE(pw::Application::QuitRequested());
    EXPECT_FALSE(Shown(menu().QuitPanel));

    // The request is kept by Application, not by the menu, so it has to be cleared before the
    // button's own effect can be seen.
    pw::Application::ResetQuit();
    ASSERT_TRUE(Press("Button_Quit_Game"));
    EXPECT_TRUE(Shown(menu().QuitPanel));
    EXPECT_FALSE(pw::Application::QuitRequested());
    ASSERT_TRUE(Press("Button_No_Quit"));
    EXPECT_FALSE(Shown(menu().QuitPanel));
    EXPECT_FALSE(pw::Application::QuitRequested());
    // Asked again after a No, which shows that declining leaves the question ready for use.
    ASSERT_TRUE(Press("Button_Quit_Game"));
    ASSERT_TRUE(Press("Button_Yes_Quit"));
    EXPECT_TRUE(pw::Application::QuitRequested());
    EXPECT_FALSE(Shown(menu().QuitPanel));
}

TEST_F(FrontEndTest, TheAKeyPaysOncePerPressAndNeverWhileANameIsTyped) {
    OpenMenu();
    Key(Key::A, true);
    Frames(5);  // held: no repeat
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 100);
    Key(Key::A, false);
    Tap(Key::A);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 200);
    // The label has to follow the balance without the menu being opened again.
    EXPECT_EQ(TextOf(menu().CashText), "200");

    ASSERT_TRUE(Press("Button_Player_Profile"));
    ASSERT_TRUE(Press("Player_Name_Field"));
    // If the field had not taken the focus, the rest would test the menu's A key instead, so the
    // test stops here.
    ASSERT_TRUE(menu().Player_Name_Field->isFocused());
    // The window sends both the key and the text it types.
    Key(Key::A, true);
    Type("a");
    Key(Key::A, false);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 200);
    // One letter, although both a key and a text came in: the text is what types, and it replaces
    // the selected name.
    EXPECT_EQ(menu().Player_Name_Field->text(), "a");
}

// Each press is worth 100 and only 50 are left below the largest int, so the first tap would
// overflow if it were simply added. It stops at the maximum, and the second tap leaves it there.
TEST_F(FrontEndTest, CoinsFromTheAKeyStopAtTheLargestBalance) {
    prefs().SetInt(PrefKeys::TotalCash, std::numeric_limits<int>::max() - 50);
    OpenMenu();
    Tap(Key::A);
    Tap(Key::A);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), std::numeric_limits<int>::max());
}

TEST_F(FrontEndTest, GoingOnToTheNextLevelOpensTheListOnce) {
    GameManager::Instance().next_level = true;
    OpenMenu();
    EXPECT_TRUE(Shown(menu().LevelsPanel));
    // The menu clears the flag when it uses it; otherwise each later return to the menu would open
    // the list again.
    EXPECT_FALSE(GameManager::Instance().next_level);
    OpenMenu();
    EXPECT_FALSE(Shown(menu().LevelsPanel));
}

TEST_F(FrontEndTest, AModeButtonCoversTheMenuForTwoSecondsFirst) {
    OpenMenu();
    ASSERT_TRUE(Press("ButtonArcadeMode"));
    EXPECT_TRUE(Shown(menu().LoadingScreen));
    EXPECT_FALSE(Pressable("ButtonTimeMode")) << "the cover takes the pointer";
    // 1.8 seconds is short of the two, and the 0.3 that follow make 2.1. The gaps leave room for
    // whole frames on either side of the limit.
    Run(1.8);
    EXPECT_FALSE(Shown(menu().LevelsPanel));
    Run(0.3);
    EXPECT_TRUE(Shown(menu().LevelsPanel));
    EXPECT_FALSE(Shown(menu().LoadingScreen));

    ASSERT_TRUE(Press("ButtonLevelsBack"));
    EXPECT_FALSE(Shown(menu().LevelsPanel));
    // The same wait for a mode that loads a scene instead of opening a panel, so the scene's name
    // is checked this time: unchanged at 1.9 seconds, changed at 2.1.
    ASSERT_TRUE(Press("ButtonTimeMode"));
    Run(1.9);
    EXPECT_EQ(scene(), "0_Menu");
    Run(0.2);
    EXPECT_EQ(scene(), "2_TimeAttack");
}

// What the profile shows for stored values, and what the menu's label reads.
struct ProfileCase {
    // Null means that no name is stored, which differs from a stored empty one.
    const char* storedName;
    // 0 here, and in bestScore, leaves the key out of the settings, so the first case shows what a
    // new player sees.
    float bestDistance;
    int bestScore;
    // Expected both on the menu's label and in the profile's name field.
    const char* label;
    const char* distance;
    const char* score;
};

void PrintTo(const ProfileCase& c, std::ostream* os) {
    // Streaming a null char pointer is undefined, so the missing name gets words of its own. A
    // stored name goes through Printable because one case holds control characters.
    if (c.storedName) {
        *os << "name " << pwtest::Printable(c.storedName);
    } else {
        *os << "no name";
    }
    *os << ", best " << c.bestScore;
}

class ProfileShows : public FrontEndTest, public ::testing::WithParamInterface<ProfileCase> {};

TEST_P(ProfileShows, TheStoredResultsAndName) {
    const ProfileCase& c = GetParam();
    // Has to be stored before OpenMenu, which reads the name for its label.
    if (c.storedName) prefs().SetString(PrefKeys::PlayerName, c.storedName);
    if (c.bestDistance != 0) prefs().SetFloat(PrefKeys::BestDistance, c.bestDistance);
    if (c.bestScore != 0) prefs().SetInt(PrefKeys::BestScore, c.bestScore);
    OpenMenu();
    EXPECT_EQ(TextOf(menu().Player_Name), c.label);
    ASSERT_TRUE(Press("Button_Player_Profile"));
    EXPECT_EQ(TextOf(menu().Best_Distance_Text), c.distance);
    EXPECT_EQ(TextOf(menu().Best_Score_Text), c.score);
    EXPECT_EQ(menu().Player_Name_Field->text(), c.label);
}

// The distances 103.25 and 12.5 are exact in binary, so their text has no rounding in it. In the
// last name the escape byte, newline and tab are dropped, while the printable "[31m" stays.
INSTANTIATE_TEST_SUITE_P(
    Values, ProfileShows,
    ::testing::Values(ProfileCase{nullptr, 0, 0, "Player", "0    M", "0"},
                      ProfileCase{"Ann", 103.25f, 812, "Ann", "103.25    M", "812"},
                      // Outside text: control characters never reach a label.
                      ProfileCase{"\x1b[31mEve\n\t", 12.5f, 3, "[31mEve", "12.5    M", "3"}));

TEST_F(FrontEndTest, ClosingTheProfileStoresTheNameAndCountry) {
    OpenMenu();
    ASSERT_TRUE(Press("Button_Player_Profile"));
    // Set directly on the widgets, so this test covers what closing the profile stores and not how
    // the keys edit.
    menu().Player_Name_Field->SetText("");
    menu().Country_Dropdown->SetValue(6);
    ASSERT_TRUE(Press("Button_Back_Player_Profile"));
    EXPECT_FALSE(Shown(menu().ProfilePanel));
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerName), "");
    EXPECT_EQ(TextOf(menu().Player_Name), "") << "no substitute until the menu starts again";
    EXPECT_EQ(prefs().GetInt(PrefKeys::Country), 6);
    EXPECT_EQ(menu().CountryImage->texture, menu().CountrySprite[6]);
    // A second start reads the stored values back: the empty name is now shown as "Player", and
    // country 6 is still chosen.
    OpenMenu();
    EXPECT_EQ(TextOf(menu().Player_Name), "Player");
    EXPECT_EQ(menu().CountryImage->texture, menu().CountrySprite[6]);
}

// The text is pushed straight into the input queue, in two pieces that one frame handles together.
TEST_F(FrontEndTest, ATypedNameIsCappedAndCleanedBeforeItIsStored) {
    OpenMenu();
    ASSERT_TRUE(Press("Button_Player_Profile"));
    menu().Player_Name_Field->SetText("");
    ASSERT_TRUE(Press("Player_Name_Field"));
    auto& typed = world->Service<pw::TextInputEvents>();
    typed.PushText("\x01\x02\x7f");            // a name of control characters
    typed.PushText(std::string(100000, 'z'));  // a huge paste
    Frame();
    ASSERT_TRUE(Press("Button_Back_Player_Profile"));
    // All 16 places hold a z, so the control characters were dropped without using up any of the
    // limit.
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerName), std::string(16, 'z'));
}

TEST_F(FrontEndTest, AStoredCountryOutsideTheListShowsTheFirst) {
    // One value below the list and one past its end; used as an index unchecked, either would read
    // outside CountrySprite.
    for (int stored : {-1, 99}) {
        prefs().SetInt(PrefKeys::Country, stored);
        OpenMenu();
        EXPECT_EQ(menu().Country_Dropdown->value(), 0) << stored;
        EXPECT_EQ(menu().CountryImage->texture, menu().CountrySprite[0]) << stored;
    }
}

TEST_F(FrontEndTest, TheSensitivitySliderIsSavedAtOnce) {
    OpenMenu();
    ASSERT_TRUE(Press("switchSettings"));
    ASSERT_TRUE(Shown(menu().panelSettings));
    // Checked in the file while the panel is still open, so the save cannot depend on the settings
    // being closed.
    menu().sensivitySlider->SetValue(4.0f);
    // The save reaches the file from the writer thread.
    EXPECT_FLOAT_EQ(pwtest::SavedSettings(dir).sensivity, 4.0f);
    // The button that opened the panel also closes it.
    ASSERT_TRUE(Press("switchSettings"));
    EXPECT_FALSE(Shown(menu().panelSettings));
}

// The menu's start only shows the stored sensitivity; only a move of the
// slider writes it. A stored value outside the slider's range shows at
// the range's end and stays stored as it was, in memory and in the file.
TEST_F(FrontEndTest, TheMenuStartShowsTheSensitivityWithoutWritingIt) {
    // Written to the file before the menu opens, so that the start finds 7.5 there.
    IODataFile record;
    record.sensivity = 7.5f;
    pwtest::StoreSettings(dir, record);
    OpenMenu();
    // A few frames more, in case something writes the slider's value after the start.
    Frames(5);
    // The slider cuts 7.5 to the end of its range. The checks below fail if that smaller value is
    // written back to memory or to the file.
    EXPECT_LT(menu().sensivitySlider->value(), 7.5f) << "the slider holds the value in its range";
    // IO::data is dereferenced next, so a null one has to stop the test.
    ASSERT_TRUE(IO::data);
    EXPECT_FLOAT_EQ(IO::data->sensivity, 7.5f);
    EXPECT_FLOAT_EQ(pwtest::SavedSettings(dir).sensivity, 7.5f);
}

TEST_F(FrontEndTest, LoadingAPositionOutsideTheSceneListLoadsNothing) {
    OpenMenu();
    // The shop is opened first because LoadScene closes it even when the position is refused.
    ASSERT_TRUE(Press("Button_Shop_Open"));
    for (int position : {-1, 99}) {
        menu().LoadScene(position);
        Frames(3);
        EXPECT_EQ(scene(), "0_Menu");
        EXPECT_FALSE(Shown(menu().ShopPanel));
    }
    EXPECT_TRUE(log.contains("no scene at list position 99"));
    // The argument is a place in the scene list, not the number in the scene's name: position 4 is
    // "3_DistanceKing".
    menu().LoadScene(4);
    Frames(3);
    EXPECT_EQ(scene(), "3_DistanceKing");
}

TEST_F(FrontEndTest, FreeCoinsWithoutAVideoServiceDoNothing) {
    OpenMenu();
    ASSERT_TRUE(Press("Button_Free_Coins"));
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 0);
    EXPECT_FALSE(Shown(menu().RewardSuccessPanel));
    // Shown by hand, so its OK button can be tested without a video that fails.
    menu().RewardFailPanel->SetActive(true);
    ASSERT_TRUE(Press("Button_OK_FailReward"));
    EXPECT_FALSE(Shown(menu().RewardFailPanel));
}

}  // namespace
}  // namespace menutest
