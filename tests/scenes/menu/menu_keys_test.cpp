// The menu's keys as a player meets them: the back key closes the open
// panels one by one before it quits, and while the name field has the
// focus every key edits the name and none reaches the game.

#include <optional>

#include "menu_fixture.hpp"
#include "platform/device/clipboard.hpp"
#include "platform/input/replay.hpp"
#include "platform/input/scripted_input.hpp"
#include "platform/ui/input_field.hpp"

namespace menutest {
namespace {

using pw::Key;

// Panels opened by taps, closed by the back key from the top down.
struct BackCase {
    const char* name;
    // Copied to GameManager's next_level before the menu opens. The cases that pass false also
    // clear what an earlier test may have left in that singleton.
    bool listAtStart;                 // back from a won level: the level list opens with the menu
    // Pressed in this order with no wait between them, so a later button may sit on a panel that
    // an earlier tap opened, as Country_Dropdown does on the profile.
    std::vector<const char*> taps;    // what the player presses first
    std::vector<const char*> panels;  // the panels then open, top first
};

// Googletest finds this by argument-dependent lookup and prints the case's name when a test fails,
// instead of the bytes of the struct.
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKey : public FrontEndTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKey, ClosesTheTopPanelEachTimeThenQuits) {
    const BackCase& c = GetParam();
    // Has to be set before OpenMenu, since the menu reads the flag as it starts and clears it.
    GameManager::Instance().next_level = c.listAtStart;
    OpenMenu();
    for (const char* tap : c.taps)
        ASSERT_TRUE(Press(tap)) << tap;
    // A purchase's answer, such as too few coins, arrives once the store has written.
    prefs().Flush();
    // The flush lets the write finish, and the frame after it gives the menu its turn to act on
    // the answer. Without both, Low_Coins_Panel might not be open yet when the loop starts.
    Frames(1);
    // One Escape per round. For {"Dropdown List", "ProfilePanel"}, round 0 needs both open and
    // closes the list; round 1 needs the profile still open and closes that.
    for (std::size_t top = 0; top < c.panels.size(); ++top) {
        // Checks the panels below the top one as well, so an Escape that closed two at once fails
        // at the start of the next round.
        for (std::size_t i = top; i < c.panels.size(); ++i)
            ASSERT_TRUE(Shown(c.panels[i])) << c.panels[i];
        Tap(Key::Escape);
        EXPECT_FALSE(Shown(c.panels[top])) << c.panels[top] << " stays open";
        EXPECT_FALSE(pw::Application::QuitRequested()) << "quit with " << c.panels[top] << " open";
        EXPECT_EQ(scene(), "0_Menu");
    }
    // By now the listed panels are closed, so this is one Escape more than there are panels, and
    // the first that may request a quit.
    Tap(Key::Escape);
    EXPECT_TRUE(pw::Application::QuitRequested()) << "the bare menu quits";
    EXPECT_FALSE(Shown(menu().QuitPanel)) << "without asking";
}

// LowCoinsOverTheStore relies on the empty starting balance: the purchase is refused, and the
// refusal opens the panel on top of the shop. LevelList has no taps because next_level opens its
// panel.
INSTANTIATE_TEST_SUITE_P(
    Panels, BackKey,
    ::testing::Values(BackCase{"Settings", false, {"switchSettings"}, {"panelSettings"}},
                      BackCase{"Profile", false, {"Button_Player_Profile"}, {"ProfilePanel"}},
                      BackCase{"CountryListOverTheProfile",
                               false,
                               {"Button_Player_Profile", "Country_Dropdown"},
                               {"Dropdown List", "ProfilePanel"}},
                      BackCase{"QuitQuestion", false, {"Button_Quit_Game"}, {"QuitPanel"}},
                      BackCase{"Services", false, {"Button_Open_Services"}, {"ServicesPanel"}},
                      BackCase{"LowCoinsOverTheStore",
                               false,
                               {"Button_Shop_Open", "Buy2SlingButton"},
                               {"Low_Coins_Panel", "ShopPanel"}},
                      BackCase{"LevelList", true, {}, {"LevelsPanel"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Two Escapes do two different things: the first ends the edit and leaves the panel up, the second
// closes the panel and stores the name, as its back button does.
TEST_F(FrontEndTest, TheBackKeyOnTheProfileStoresItAsDoneWould) {
    OpenMenu();
    ASSERT_TRUE(Press("Button_Player_Profile"));
    ASSERT_TRUE(Press("Player_Name_Field"));
    Type("Ana");
    Tap(Key::Escape);  // leaves the field
    EXPECT_TRUE(Shown(menu().ProfilePanel));
    EXPECT_FALSE(menu().Player_Name_Field->isFocused());
    Tap(Key::Escape);  // closes the profile
    EXPECT_FALSE(Shown(menu().ProfilePanel));
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerName), "Ana");
    // The label on the menu behind must follow the stored name straight away, without the menu
    // starting again.
    EXPECT_EQ(TextOf(menu().Player_Name), "Ana");
    EXPECT_FALSE(pw::Application::QuitRequested());
}

// The mode button has already started its two-second wait, so an Escape in that time must neither
// quit nor call off the change of scene.
TEST_F(FrontEndTest, TheBackKeyWaitsBehindTheLoadingCover) {
    OpenMenu();
    ASSERT_TRUE(Press("ButtonTimeMode"));
    Tap(Key::Escape);
    EXPECT_FALSE(pw::Application::QuitRequested());
    EXPECT_TRUE(Shown(menu().LoadingScreen));
    // Long enough to pass the two seconds of the cover. Arriving in the scene shows that the
    // earlier Escape did not cancel the load.
    Run(2.2);
    EXPECT_EQ(scene(), "2_TimeAttack");
}

// Editing the name: the field opens with "Player" selected, then each key
// does its usual work. Steps: "<bs>", "<del>", "<left>", "<right>",
// "<home>", "<end>", "<ret>", "<tab>", "<esc>", "^a", "^c", "^v" (with
// Ctrl); anything else is typed text.
struct EditCase {
    const char* name;
    std::vector<const char*> steps;
    // Compared twice: with the field's text after the steps, and with the stored name once the
    // profile is closed.
    const char* result;
    bool stillEditing = true;
    // Null leaves the clipboard as it is, which suits the cases that paste nothing or copy their
    // own text first.
    const char* clipboard = nullptr;  // on the clipboard before the steps
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class NameField : public FrontEndTest, public ::testing::WithParamInterface<EditCase> {
  protected:
    // Turns one step into input. A token counts only when the whole step equals it; a step that
    // matches none falls through to Type, so a misspelt token would be typed into the name letter
    // by letter.
    void Step(std::string_view step) {
        const std::pair<std::string_view, pw::Key> keys[] = {
            {"<bs>", Key::Backspace}, {"<del>", Key::Delete}, {"<left>", Key::Left},
            {"<right>", Key::Right},  {"<home>", Key::Home},  {"<end>", Key::End},
            {"<ret>", Key::Return},   {"<tab>", Key::Tab},    {"<esc>", Key::Escape}};
        for (const auto& [token, key] : keys) {
            if (step == token) return Tap(key);
        }
        if (step == "^a") return CtrlTap(Key::A);
        if (step == "^c") return CtrlTap(Key::C);
        if (step == "^v") return CtrlTap(Key::V);
        Type(std::string(step));
    }
};

TEST_P(NameField, EditsWithTheUsualKeys) {
    const EditCase& c = GetParam();
    // Set ahead of the steps, so that a "^v" with no "^c" before it has something to paste.
    if (c.clipboard) world->Service<pw::Clipboard>().SetText(c.clipboard);
    OpenMenu();
    ASSERT_TRUE(Press("Button_Player_Profile"));
    ASSERT_TRUE(Press("Player_Name_Field"));
    pw::InputField& field = *menu().Player_Name_Field;
    // With no name stored, the menu puts "Player" in the field. The expected results build on that
    // text and on its being selected, so a wrong start stops the test here.
    ASSERT_EQ(field.text(), "Player");
    EXPECT_EQ(field.selectedText(), "Player") << "the whole name is selected";
    for (const char* step : c.steps)
        Step(step);
    EXPECT_EQ(field.text(), c.result);
    EXPECT_EQ(field.isFocused(), c.stillEditing);
    EXPECT_TRUE(Shown(menu().ProfilePanel));
    // A plain A pays coins in the menu. The balance staying at 0 shows that the "^a" step went to
    // the field alone.
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 0) << "Ctrl+A paid coins";
    // Works whether or not the field is still being edited, so cases that end in mid-edit also
    // check that closing the profile keeps the text.
    ASSERT_TRUE(Press("Button_Back_Player_Profile"));
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerName), c.result);
}

// The limit is 16 characters: "Player" takes 6, so 10 of the typed ones fit. In
// LeftMovesOneCharacter the caret goes from the end to "Play|er" and backspace takes the y, giving
// "Plaer". The pasted "Zo\x01" is a literal of its own because the e after it would otherwise be
// read as another hex digit. The last "<bs>" of ReturnEndsTheEdit must change nothing, since
// Return has already ended the edit.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameField,
    ::testing::Values(
        EditCase{"TypingReplacesPlayer", {"Ana"}, "Ana"},
        EditCase{"TypingInPiecesReplacesOnlyOnce", {"A", "n", "a"}, "Ana"},
        EditCase{"BackspaceRemovesTheSelection", {"<bs>"}, ""},
        EditCase{"DeleteRemovesTheSelection", {"<del>"}, ""},
        EditCase{"LeftGoesToTheSelectionsStart", {"<left>", "X"}, "XPlayer"},
        EditCase{"RightGoesToTheSelectionsEnd", {"<right>", "1"}, "Player1"},
        EditCase{"LeftMovesOneCharacter", {"<end>", "<left>", "<left>", "<bs>"}, "Plaer"},
        EditCase{"RightMovesOneCharacter", {"<home>", "<right>", "<del>"}, "Payer"},
        EditCase{"HomeThenDelete", {"<home>", "<del>", "<del>"}, "ayer"},
        EditCase{"EndThenBackspace", {"<end>", "<bs>", "<bs>"}, "Play"},
        EditCase{
            "BackspaceAtTheStartAndDeleteAtTheEnd", {"<home>", "<bs>", "<end>", "<del>"}, "Player"},
        EditCase{"CtrlASelectsAllAgain", {"<end>", "Z", "^a", "Bo"}, "Bo"},
        EditCase{"CopyThenPasteAtTheEnd", {"^c", "<end>", "^v"}, "PlayerPlayer"},
        EditCase{"PasteReplacesTheSelectionCleaned",
                 {"^v"},
                 "Zoe Lee",
                 true,
                 "Zo\x01"
                 "e\n Lee"},
        EditCase{"PasteStopsAtTheLimit", {"^v"}, "abcdefghijklmnop", true, "abcdefghijklmnopqrstu"},
        EditCase{"TypingStopsAtTheLimit", {"<end>", "0123456789ABCDEF"}, "Player0123456789"},
        EditCase{"ReturnEndsTheEdit", {"Ana", "<ret>", "<bs>"}, "Ana", false},
        EditCase{"TabEndsTheEdit", {"Ana", "<tab>"}, "Ana", false},
        EditCase{"EscapeEndsTheEditOnly", {"Ana", "<esc>"}, "Ana", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrontEndTest, WhileTypingNoKeyReachesTheGame) {
    OpenMenu();
    ASSERT_TRUE(Press("Button_Player_Profile"));
    ASSERT_TRUE(Press("Player_Name_Field"));
    // The type needs its pw:: here, because plain Key followed by a parenthesis means the function
    // that presses and releases keys.
    for (pw::Key key : {Key::A, Key::R, Key::C, Key::V, Key::Left}) {
        Key(key, true);
        // Asked while the key is still down; after the release KeyHeld would be false in any case.
        EXPECT_FALSE(world->input().KeyHeld(key)) << pw::KeyName(key) << " reached the game";
        Key(key, false);
        EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 0) << pw::KeyName(key);
        EXPECT_TRUE(menu().Player_Name_Field->isFocused());
    }
    CtrlTap(Key::A);
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 0);
    Tap(Key::Escape);
    EXPECT_FALSE(pw::Application::QuitRequested());
    EXPECT_TRUE(Shown(menu().ProfilePanel));
    // The field has let go: keys are the game's again.
    Tap(Key::A);
    // Exactly one payment of 100: this tap counts, and none of the presses made while typing were
    // saved up for later.
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 100);
}

// The release of A goes to the field, so the game does not see it. Had the game not let go of A
// when the field took the focus, it would still count the key as held, and the later tap would not
// be a new press.
TEST_F(FrontEndTest, AKeyHeldWhenTheFieldTakesTheFocusIsReleasedForTheGame) {
    OpenMenu();
    ASSERT_TRUE(Press("Button_Player_Profile"));
    Key(Key::A, true);  // pays once
    ASSERT_TRUE(Press("Player_Name_Field"));
    Key(Key::A, false);  // released while typing
    Tap(Key::Escape);    // leaves the field
    Tap(Key::A);
    // 100 for the press before the edit and 100 for the tap after it.
    EXPECT_EQ(prefs().GetInt(PrefKeys::TotalCash), 200);
}

// A replay types a name through the real scripted input, and what a
// recording of that run writes plays back to the same name.
TEST_F(FrontEndTest, AReplayTypesANameAndItsRecordingPlaysTheSame) {
    // The typed text replaces the selected "Player". Backspace then leaves "Ann Le", Home moves
    // the caret to the front, and the two bytes \xc3\x89, one accented letter in UTF-8, go in
    // there. The last line closes the profile, which stores the name.
    const char* kReplay =
        "0.10 press Button_Player_Profile\n"
        "0.20 press Player_Name_Field\n"
        "0.30 text \"Ann Lee\"\n"
        "0.40 key backspace down\n"
        "0.42 key backspace up\n"
        "0.50 key home down\n"
        "0.52 key home up\n"
        "0.60 text \xc3\x89\n"
        "0.70 key return down\n"
        "0.72 key return up\n"
        "0.80 press Button_Back_Player_Profile\n";
    // Runs a replay in a fresh world. The feeder and the recorder are attached before the menu
    // opens, so the whole run goes through them.
    const auto play = [&](const std::string& text, std::vector<pw::InputEvent>* recorded) {
        NewWorld();
        const pw::ReplayParseResult parsed = pw::ParseReplay(text);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        // Shared because the feeder kept by the world holds a copy and still needs the script
        // after this call returns.
        auto script = std::make_shared<pw::ScriptedInput>(parsed.events);
        // A press line names a widget, not a position; this looks up the point to press in the
        // current world.
        script->SetPressResolver([this](std::string_view name, std::string& problem) {
            return pw::WidgetPressPoint(*world, name, &problem);
        });
        world->SetInputFeeder([script](double t, pw::Input& input) { script->Feed(t, input); });
        if (recorded) {
            world->input().SetRecorder(
                [recorded](const pw::InputEvent& e) { recorded->push_back(e); });
        }
        OpenMenu();
        ASSERT_TRUE(RunUntil([&] { return script->Finished(); }, 100));
        Frame();
    };
    // Declared outside play, since the recorder keeps a pointer to it for as long as that world
    // lives.
    std::vector<pw::InputEvent> recorded;
    play(kReplay, &recorded);
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerName),
              "\xc3\x89"
              "Ann Le");

    // Clears the first run's result, so the last check passes only if the second run stores the
    // name itself. An empty name also makes the field start from "Player" again.
    prefs().SetString(PrefKeys::PlayerName, "");
    const std::string written = pw::FormatReplay(recorded);
    EXPECT_NE(written.find("text \"Ann Lee\""), std::string::npos) << written;
    EXPECT_NE(written.find("key backspace down"), std::string::npos) << written;
    play(written, nullptr);
    EXPECT_EQ(prefs().GetString(PrefKeys::PlayerName),
              "\xc3\x89"
              "Ann Le");
}

}  // namespace
}  // namespace menutest
