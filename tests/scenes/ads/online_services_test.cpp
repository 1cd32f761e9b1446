// The menu's online-services panel over the local game-services provider:
// the automatic sign-in once a run, the toggle's texts, the screens that
// need a signed-in player and the coin balance posted to the leaderboard.

#include <memory>
#include <ostream>
#include <string>

#include "platform/sdk/local_game_services.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "services/online_services.hpp"
#include "services/service_ids.hpp"

namespace menutest {
namespace {

class OnlineServicesTest : public FrontEndTest {
  protected:
    OnlineServicesTest() {
        provider = std::make_shared<pw::LocalGameServices>(*world);
        world->SetService<pw::GameServices>(provider);
    }
    OnlineServices& panel() { return *Hidden<OnlineServices>(menu().ServicesPanel); }
    void OpenPanel() { ASSERT_TRUE(Press("Button_Open_Services")); }
    // Opens the menu and the panel and waits out the automatic sign-in.
    void SignInAutomatically() {
        OpenMenu();
        OpenPanel();
        Run(3.0);
    }
    std::string Message() {
        auto box = menu().ServicesPanel->FindChild("Box/Message");
        return box ? TextOf(box->GetComponent<pw::Text>()) : "<none>";
    }
    bool ButtonsShown() {
        return Shown(panel().Button_Leaderboard) && Shown(panel().Button_Achievements);
    }

    std::shared_ptr<pw::LocalGameServices> provider;
};

TEST_F(OnlineServicesTest, TheAutomaticSignInComesOnceARunTwoSecondsAfterThePanelStarts) {
    prefs().SetString(PrefKeys::PlayerName, "Ann");
    OpenMenu();
    OpenPanel();
    Run(1.9);
    EXPECT_EQ(provider->signInRequests(), 0);
    Run(0.2);
    EXPECT_EQ(provider->signInRequests(), 1);
    Run(1.0);
    EXPECT_EQ(TextOf(panel().signInButtonText), "Sign Out");
    EXPECT_EQ(TextOf(panel().authStatus), "Signed in as: Ann");
    EXPECT_TRUE(ButtonsShown());

    // A later visit of the menu in the same run does not offer it again.
    provider->SignOut();
    world->LoadScene("0_Menu");
    Frames(2);
    OpenPanel();
    Run(5.0);
    EXPECT_EQ(provider->signInRequests(), 1);
}

struct SignInCase {
    const char* name;
    bool accept;
    const char* label;
    const char* status;
    bool buttons;
};

void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.name;
}
class SignInAnswer : public OnlineServicesTest, public ::testing::WithParamInterface<SignInCase> {};

TEST_P(SignInAnswer, SetsTheToggleTheStatusAndTheButtons) {
    const SignInCase& c = GetParam();
    prefs().SetString(PrefKeys::PlayerName, "Bo");
    provider->acceptSignIn = c.accept;
    SignInAutomatically();
    EXPECT_EQ(TextOf(panel().signInButtonText), c.label);
    EXPECT_EQ(TextOf(panel().authStatus), c.status);
    EXPECT_EQ(ButtonsShown(), c.buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Services, SignInAnswer,
    ::testing::Values(SignInCase{"Accepted", true, "Sign Out", "Signed in as: Bo", true},
                      SignInCase{"Refused", false, "Sign In", "Sign-in failed", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Signed in, the toggle signs out at once: "Sign In", an empty status, and
// the buttons keep their visibility until the panel starts again.
TEST_F(OnlineServicesTest, TheToggleSignsOutWhenSignedIn) {
    SignInAutomatically();
    ASSERT_TRUE(provider->IsAuthenticated());
    ASSERT_TRUE(Press("Button_SignIn"));
    EXPECT_FALSE(provider->IsAuthenticated());
    EXPECT_EQ(TextOf(panel().signInButtonText), "Sign In");
    EXPECT_EQ(TextOf(panel().authStatus), "");
    EXPECT_TRUE(ButtonsShown());
}

// The panel's message follows the sign-in: a signed-in player is not asked
// to sign in any more, and a sign-out brings the first message back.
TEST_F(OnlineServicesTest, TheMessageChangesWithTheSignIn) {
    OpenMenu();
    OpenPanel();
    const std::string signedOut = Message();
    EXPECT_NE(signedOut.find("Sign in"), std::string::npos) << signedOut;
    Run(3.0);
    ASSERT_TRUE(provider->IsAuthenticated());
    EXPECT_EQ(Message().find("Sign in"), std::string::npos) << Message();
    ASSERT_TRUE(Press("Button_SignIn"));
    EXPECT_EQ(Message(), signedOut);
}

TEST_F(OnlineServicesTest, SignedOutScreensAskForALoginAndOpenNothing) {
    provider->acceptSignIn = false;
    SignInAutomatically();
    for (const char* screen : {"ShowLeaderBoard", "ShowAchievements"}) {
        panel().authStatus->text.clear();
        panel().CallOperation(screen);
        EXPECT_EQ(TextOf(panel().authStatus), "Please Login First") << screen;
    }
    EXPECT_EQ(provider->screensShown(), 0);
    EXPECT_TRUE(log.contains("Cannot show Achievements, not logged in"));
}

// Each time the panel is enabled while signed in, the balance is posted.
TEST_F(OnlineServicesTest, EnablingThePanelSignedInPostsTheCoinBalance) {
    SignInAutomatically();
    ASSERT_TRUE(provider->IsAuthenticated());
    prefs().SetInt(PrefKeys::TotalCash, 750);
    ASSERT_TRUE(Press("Button_Quit_Services"));
    OpenPanel();
    Run(0.1);
    ASSERT_EQ(provider->scores().count(ServiceIds::leaderboard_top_player), 1u);
    EXPECT_EQ(provider->scores().at(ServiceIds::leaderboard_top_player), 750);
    EXPECT_TRUE(log.contains("Leaderboard update success"));
}

// The provider's name is outside text: shown capped and without controls.
TEST_F(OnlineServicesTest, AHugeOrDirtyUserNameIsCappedAndCleaned) {
    prefs().SetString(PrefKeys::PlayerName, "A\n\tB" + std::string(10000, 'x'));
    SignInAutomatically();
    const std::string status = TextOf(panel().authStatus);
    const std::string shown = status.substr(std::string("Signed in as: ").size());
    EXPECT_EQ(shown, "AB" + std::string(OnlineServices::kUserNameMaxLength - 2, 'x'));
}

struct NameCase {
    const char* what;
    std::string name;   // as the provider gives it
    std::string shown;  // after "Signed in as: "
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class ProviderName : public OnlineServicesTest, public ::testing::WithParamInterface<NameCase> {};

// The same controls go as from every other outside text: C1 controls and
// the line and paragraph separators too, and broken UTF-8 is mended.
TEST_P(ProviderName, IsShownWithoutAnyControlAndAsValidText) {
    prefs().SetString(PrefKeys::PlayerName, GetParam().name);
    SignInAutomatically();
    const std::string status = TextOf(panel().authStatus);
    ASSERT_EQ(status.rfind("Signed in as: ", 0), 0u) << status;
    EXPECT_EQ(status.substr(std::string("Signed in as: ").size()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Names, ProviderName,
                         ::testing::Values(NameCase{"C1Controls",
                                                    "\xc2\x85Zoe\xc2\x9b"
                                                    "2J",
                                                    "Zoe2J"},
                                           NameCase{"Separators", "Ann\xe2\x80\xa8\xe2\x80\xa9Lee",
                                                    "AnnLee"},
                                           NameCase{"BrokenUtf8", "bad\xff", "bad\xef\xbf\xbd"},
                                           NameCase{"CutMidCharacter", "ok\xc3", "ok\xef\xbf\xbd"}),
                         [](const auto& info) { return std::string(info.param.what); });

// An answer that arrives after the menu has gone is dropped.
TEST_F(OnlineServicesTest, ASignInAnswerAfterTheMenuHasGoneIsDropped) {
    provider->signInSeconds = 1.0;
    OpenMenu();
    OpenPanel();
    Run(2.1);
    ASSERT_EQ(provider->signInRequests(), 1);
    world->LoadScene("2_TimeAttack");
    Run(2.0);
    EXPECT_EQ(scene(), "2_TimeAttack");
    EXPECT_FALSE(log.contains("online services: sign-in"));
}

}  // namespace
}  // namespace menutest
