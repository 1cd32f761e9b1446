// The menu on the game's own server (a small one in this process): the
// services panel's switch moves between the local services and the server
// and is kept for the next start; the leaderboard panel shows a board's
// entries and the player's rank as the server has them, steps through the
// boards, and says plainly when it is offline.

#include <memory>
#include <string>

#include "platform/core/run_options.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "scenes/kit/services_choice.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "scenes/splash/long_lived_adverts.hpp"
#include "services/leaderboard_boards.hpp"
#include "support/fake_services_server.hpp"

namespace menutest {
namespace {

class BoardsPanel : public FrontEndTest {
  protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    // The menu of a run started the way a player starts it; answers land
    // in the frame after their request.
    void Menu() {
        world->Service<pw::RunOptions>().repeatable = true;
        scenes::AddLongLivedAdverts(*world);
        OpenMenu();
        Run(0.5);
    }
    void Tap(const char* button, double seconds = 0.3) {
        ASSERT_TRUE(Press(button)) << button;
        Run(seconds);
    }
    pw::ServerGameServices* onServer() {
        return dynamic_cast<pw::ServerGameServices*>(world->FindService<pw::GameServices>());
    }
    std::string Label(const char* name) {
        const pw::SceneObject* object = world->Find(name).get();
        const pw::Text* text = object ? object->GetComponent<pw::Text>().get() : nullptr;
        return text ? text->text : "<none>";
    }

    pwtest::FakeServicesServer server;
};

TEST_F(BoardsPanel, TheSwitchMovesToTheServerAndBackAndIsKeptForTheNextStart) {
    prefs().SetString("PlayerName", "Ann");
    prefs().SetString(scenes::kServicesLastServerKey, server.url());
    Menu();
    Tap("Button_Open_Services");
    EXPECT_EQ(Label("ServicesChoice"), "Local services, on this device");
    Tap("Button_Services_Switch");
    ASSERT_TRUE(onServer());
    EXPECT_EQ(prefs().GetString(scenes::kServicesServerKey), server.url());
    ASSERT_TRUE(RunUntil([&] { return onServer()->IsAuthenticated(); }));
    Run(0.1);
    EXPECT_EQ(Label("ServicesChoice"), "Online: " + server.url());
    EXPECT_EQ(server.sessionsMade(), 1);

    // The next start talks to the server at once, as the same player.
    NewWorld();
    Menu();
    ASSERT_TRUE(onServer());
    EXPECT_TRUE(onServer()->IsAuthenticated());
    Tap("Button_Open_Services");
    Tap("Button_Services_Switch");
    EXPECT_FALSE(onServer());
    EXPECT_TRUE(dynamic_cast<pw::LocalGameServices*>(world->FindService<pw::GameServices>()));
    EXPECT_EQ(prefs().GetString(scenes::kServicesServerKey), "");
    EXPECT_EQ(Label("ServicesChoice"), "Local services, on this device");
    NewWorld();
    Menu();
    EXPECT_FALSE(onServer());
    EXPECT_EQ(server.sessionsMade(), 1);
}

TEST_F(BoardsPanel, TheBoardShowsTheServersEntriesAndThePlayersRankThenOffline) {
    prefs().SetString("PlayerName", "Ann");
    prefs().SetString(scenes::kServicesServerKey, server.url());
    Menu();
    ASSERT_TRUE(onServer());
    ASSERT_TRUE(RunUntil([&] { return onServer()->IsAuthenticated(); }));
    onServer()->SubmitRun({"pellwick_arcade_level_1", 120, "replay"});
    onServer()->SubmitRun({"pellwick_distance", 1570, "replay"});
    ASSERT_TRUE(RunUntil([&] { return onServer()->outboxSize() == 0; }));

    // Signed in on the server, the services panel's leaderboard button
    // opens the game's own panel. The menu's automatic sign-in (a toggle)
    // does not sign the player out again.
    Tap("Button_Open_Services");
    Run(3.0);
    EXPECT_TRUE(onServer()->IsAuthenticated());
    // Signed in before the panel opened, the panel says so.
    const pw::SceneObject* toggle = world->Find("Button_SignIn").get();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->FindChild("Text")->GetComponent<pw::Text>()->text, "Sign Out");
    EXPECT_EQ(Label("AuthStatus"), "Signed in as: Ann");
    Tap("Button_Leaderboard");
    ASSERT_TRUE(Shown("BoardsPanel"));
    EXPECT_EQ(Label("BoardName"), "Arcade level 1");
    EXPECT_EQ(Label("BoardRank_1"), "1.");
    EXPECT_EQ(Label("BoardEntryName_1"), "Ann");
    EXPECT_EQ(Label("BoardScore_1"), "120");
    EXPECT_EQ(Label("BoardEntryName_2"), "");
    EXPECT_EQ(Label("BoardMine"), "Your rank: 1, 120");
    EXPECT_EQ(Label("BoardStatus"), "");

    // Back from the first board is the last one, Distance, in metres.
    Tap("Button_Board_Previous");
    EXPECT_EQ(Label("BoardName"), "Distance");
    EXPECT_EQ(Label("BoardScore_1"), "15.70 M");
    Tap("Button_Board_Previous");
    EXPECT_EQ(Label("BoardName"), "Time Attack");
    EXPECT_EQ(Label("BoardEntryName_1"), "");
    EXPECT_EQ(Label("BoardMine"), LeaderboardBoards::kNoScore);
    EXPECT_EQ(Label("BoardStatus"), LeaderboardBoards::kEmpty);

    server.Stop();
    Tap("Button_Board_Next");
    EXPECT_EQ(Label("BoardName"), "Distance");
    EXPECT_EQ(Label("BoardStatus"), LeaderboardBoards::kOffline);
    EXPECT_EQ(Label("BoardScore_1"), "") << "nothing old is shown as if it were read now";
    Tap("Button_Back_Boards");
    EXPECT_FALSE(Shown("BoardsPanel"));
    Run(0.1);
    EXPECT_EQ(Label("ServicesChoice"), "Offline: " + server.url());
}

TEST_F(BoardsPanel, AKeptChoiceThatIsNoAddressLeavesTheLocalServices) {
    prefs().SetString(scenes::kServicesServerKey, "ftp://127.0.0.1/boards");
    Menu();
    EXPECT_FALSE(onServer());
    EXPECT_TRUE(log.contains("is not an address"));
}

TEST_F(BoardsPanel, OnTheLocalServicesTheBoardsSayNoServerIsChosen) {
    Menu();
    Tap("Button_Open_Services");
    Tap("Button_Boards");
    ASSERT_TRUE(Shown("BoardsPanel"));
    EXPECT_EQ(Label("BoardStatus"), LeaderboardBoards::kNoServer);
    EXPECT_EQ(Label("BoardEntryName_1"), "");
    Tap("Button_Board_Next");
    EXPECT_EQ(Label("BoardName"), "Arcade level 2");
    EXPECT_EQ(Label("BoardStatus"), LeaderboardBoards::kNoServer);
}

}  // namespace
}  // namespace menutest
