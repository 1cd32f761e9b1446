// What a player sees of the local stand-ins, driven through the real menu
// headless: the house card and the video countdown, closed by a click, by
// their buttons or by Escape; the sign-in dialog; the provider's screens;
// and the overlays' life across scene loads. Every press goes through the
// pointer, so what the overlay covers is what the scene does not get.

#include <memory>
#include <string>

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "match/game_controller.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "scenes/overlays/overlay_widgets.hpp"
#include "scenes/overlays/stand_in_overlay.hpp"
#include "scenes/splash/long_lived_adverts.hpp"
#include "services/online_services.hpp"
#include "services/service_ids.hpp"

namespace menutest {
namespace {

namespace names = scenes::overlay_names;

class OverlayTest : public FrontEndTest {
  protected:
    OverlayTest() {
        AdsController::ResetCounters();
        GameController::Ads_Counter = 0;
    }
    // The menu with the run's adverts object, the stand-ins answering at
    // once and waiting for the player as at a window.
    void OpenMenuWithOverlays() {
        if (!scenes::StandInOverlay::instance) scenes::AddLongLivedAdverts(*world);
        network().playerClosesCards = true;
        network().interstitial.loadSeconds = 0.0;
        network().rewarded.loadSeconds = 0.0;
        games().playerAnswers = true;
        OpenMenu();
        Run(0.5);
    }
    pw::LocalAdNetwork& network() {
        return dynamic_cast<pw::LocalAdNetwork&>(world->Service<pw::AdServices>().network());
    }
    pw::SecondAdService& second() { return world->Service<pw::SecondAdService>(); }
    pw::LocalGameServices& games() {
        return dynamic_cast<pw::LocalGameServices&>(world->Service<pw::GameServices>());
    }
    scenes::OverlayWidgets& widgets() { return scenes::StandInOverlay::instance->widgets; }
    AdsController& ads() { return *AdsController::Ads; }
    int cash() { return prefs().GetInt(PrefKeys::TotalCash); }
    int closedCards() { return log.count("HandleInterstitialClosed event received"); }
    void ShowCard() {
        ASSERT_TRUE(ads().IsInterstitialAvailable());
        ads().ShowInterstitial();
        Frame();
        ASSERT_TRUE(Shown(names::kCard));
    }
    // A tap at a viewport point, whatever is there.
    void TapAt(pw::ViewportPoint at) {
        Pointer(pw::InputEvent::Type::Down, at);
        Pointer(pw::InputEvent::Type::Up, at);
    }
    std::string Seconds() { return TextOf(widgets().videoSeconds); }
};

enum class Closing { TapOnAMenuButton, CloseButton, Escape };
struct CloseCase {
    const char* name;
    Closing how;
};

void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.name;
}

class CardClosing : public OverlayTest, public ::testing::WithParamInterface<CloseCase> {
  public:
    void CloseBy(Closing how, pw::ViewportPoint menuButton) {
        switch (how) {
            case Closing::TapOnAMenuButton:
                TapAt(menuButton);
                break;
            case Closing::CloseButton:
                ASSERT_TRUE(Press(names::kCloseAdvert));
                break;
            case Closing::Escape:
                Tap(pw::Key::Escape);
                break;
        }
    }
};

// The house card closes at once however the player closes it, raises its
// closed event once, and the tap or key that closed it reaches nothing
// under it: the free-coins button under the tap starts no video, Escape
// does not quit the menu.
TEST_P(CardClosing, ClosesOnceAndTheInputStaysWithTheCard) {
    OpenMenuWithOverlays();
    const auto freeCoins = pw::WidgetPressPoint(*world, "Button_Free_Coins");
    ASSERT_TRUE(freeCoins);
    ShowCard();
    EXPECT_FALSE(Pressable("Button_Free_Coins")) << "the card covers the menu";
    Run(2.0);
    EXPECT_TRUE(Shown(names::kCard)) << "the card waits for the player";
    EXPECT_EQ(closedCards(), 0);

    CloseBy(GetParam().how, *freeCoins);
    Run(0.5);
    EXPECT_FALSE(Shown(names::kCard));
    EXPECT_FALSE(ads().interstitialOnScreen());
    EXPECT_EQ(closedCards(), 1);
    EXPECT_EQ(network().rewardedShows, 0);
    EXPECT_FALSE(pw::Application::QuitRequested());
    EXPECT_TRUE(Pressable("Button_Free_Coins"));
}

TEST_F(OverlayTest, TheFocusKeysPressNothingUnderTheCard) {
    OpenMenuWithOverlays();
    Tap(pw::Key::Tab);  // the focus shows on ARCADE
    ShowCard();
    for (const pw::Key key : {pw::Key::Tab, pw::Key::Down, pw::Key::Return})
        Tap(key);
    Run(2.5);
    EXPECT_TRUE(Shown(names::kCard));
    EXPECT_FALSE(Shown(menu().LoadingScreen)) << "ARCADE was pressed under the card";
    EXPECT_FALSE(Shown(menu().LevelsPanel));
    EXPECT_EQ(world->Service<pw::FocusManager>().focused()->gameObject().name(),
              "ButtonArcadeMode");
}

INSTANTIATE_TEST_SUITE_P(Overlays, CardClosing,
                         ::testing::Values(CloseCase{"TapOnAMenuButton", Closing::TapOnAMenuButton},
                                           CloseCase{"CloseButton", Closing::CloseButton},
                                           CloseCase{"Escape", Closing::Escape}),
                         [](const auto& info) { return std::string(info.param.name); });

// The countdown runs on unscaled time: with the game stopped (time scale
// 0) under it, it still ends after five seconds and pays once.
TEST_F(OverlayTest, TheVideoCountsDownAtTimeScaleZeroAndPaysOnceAtTheEnd) {
    OpenMenuWithOverlays();
    world->SetTimeScale(0.0f);
    ASSERT_TRUE(Press("Button_Free_Coins"));
    ASSERT_TRUE(Shown(names::kVideo));
    EXPECT_EQ(Seconds(), "5");
    Run(2.0);
    EXPECT_EQ(Seconds(), "3");
    EXPECT_NEAR(widgets().videoClock->fillAmount, 0.6f, 0.02f);
    Run(2.8);
    EXPECT_TRUE(Shown(names::kVideo));
    EXPECT_EQ(cash(), 0);
    Run(0.4);
    EXPECT_FALSE(Shown(names::kVideo));
    EXPECT_EQ(cash(), 100);
    Run(6.0);
    EXPECT_EQ(cash(), 100);
    EXPECT_EQ(world->timeScale(), 0.0f);
}

struct EarlyCase {
    const char* name;
    bool secondService;
    bool byEscape;
};

void PrintTo(const EarlyCase& c, std::ostream* os) {
    *os << c.name;
}
class EarlyClose : public OverlayTest, public ::testing::WithParamInterface<EarlyCase> {};

// Closing a video before its end, of either service, by its button or by
// Escape, pays nothing and opens no success panel; the primary's closed
// event arrives once.
TEST_P(EarlyClose, PaysNothing) {
    const EarlyCase& c = GetParam();
    scenes::AddLongLivedAdverts(*world);
    if (c.secondService) {
        network().rewarded.fills = false;
        second().SetReady(true);
    }
    OpenMenuWithOverlays();
    ASSERT_TRUE(Press("Button_Free_Coins"));
    Run(2.0);
    ASSERT_TRUE(Shown(names::kVideo));
    EXPECT_EQ(TextOf(widgets().videoTitle), c.secondService ? "Sponsored video" : "Rewarded video");
    if (c.byEscape) {
        Tap(pw::Key::Escape);
    } else {
        ASSERT_TRUE(Press(names::kCloseAdvert));
    }
    Frame();
    EXPECT_FALSE(Shown(names::kVideo));
    Run(6.0);
    EXPECT_EQ(cash(), 0);
    EXPECT_FALSE(Shown(menu().RewardSuccessPanel));
    EXPECT_FALSE(RewardVideo::VideoOnScreen());
    EXPECT_FALSE(pw::Application::QuitRequested());
    EXPECT_EQ(log.count("HandleRewardBasedVideoClosed event received"), c.secondService ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Overlays, EarlyClose,
                         ::testing::Values(EarlyCase{"PrimaryByButton", false, false},
                                           EarlyCase{"PrimaryByEscape", false, true},
                                           EarlyCase{"SecondByButton", true, false},
                                           EarlyCase{"SecondByEscape", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SignInCase {
    const char* name;
    std::string storedName;
    const char* answer;  // the button pressed; null: Escape
    std::string shownName;
    bool signedIn;
    std::string status;
};

void PrintTo(const SignInCase& c, std::ostream* os) {
    *os << c.name;
}
class SignInDialog : public OverlayTest, public ::testing::WithParamInterface<SignInCase> {};

// The automatic sign-in opens the provider's dialog with the profile's
// name (capped when it is outside text of any length); it waits for the
// player, whose answer signs in or is refused.
TEST_P(SignInDialog, ShowsTheProfileNameAndTakesThePlayersAnswer) {
    const SignInCase& c = GetParam();
    prefs().SetString(PrefKeys::PlayerName, c.storedName);
    OpenMenuWithOverlays();
    ASSERT_TRUE(Press("Button_Open_Services"));
    Run(2.5);
    ASSERT_TRUE(Shown(names::kSignIn));
    EXPECT_EQ(TextOf(widgets().signInName), c.shownName);
    Run(3.0);
    EXPECT_TRUE(Shown(names::kSignIn)) << "no script answers for the player";
    EXPECT_FALSE(games().IsAuthenticated());

    if (c.answer) {
        ASSERT_TRUE(Press(c.answer));
    } else {
        Tap(pw::Key::Escape);
    }
    Run(0.2);
    EXPECT_FALSE(Shown(names::kSignIn));
    EXPECT_EQ(games().IsAuthenticated(), c.signedIn);
    EXPECT_EQ(TextOf("AuthStatus"), c.status);
    EXPECT_FALSE(pw::Application::QuitRequested());
}

const std::string kLongName(10000, 'x');
const std::string kCapped(OnlineServices::kUserNameMaxLength, 'x');

INSTANTIATE_TEST_SUITE_P(
    Overlays, SignInDialog,
    ::testing::Values(
        SignInCase{"Accepted", "Ann", names::kSignInAccept, "Ann", true, "Signed in as: Ann"},
        SignInCase{"Cancelled", "Ann", names::kSignInCancel, "Ann", false, "Sign-in failed"},
        SignInCase{"EscapeCancels", "Ann", nullptr, "Ann", false, "Sign-in failed"},
        SignInCase{"NoProfileNameIsTheMenusPlayer", "", names::kSignInAccept, "Player", true,
                   "Signed in as: Player"},
        SignInCase{"LongNameCapped", kLongName, names::kSignInAccept, kCapped, true,
                   "Signed in as: " + kCapped}),
    [](const auto& info) { return std::string(info.param.name); });

// The two screens list what was posted: the coin balance, and the seven
// achievements each with its state. Each closes by its button or Escape.
TEST_F(OverlayTest, TheScreensListThePostedScoreAndTheSevenAchievements) {
    prefs().SetString(PrefKeys::PlayerName, "Cy");
    prefs().SetInt(PrefKeys::TotalCash, 750);  // posted when the panel opens signed in
    GameManager::Instance().isLogin = true;    // no automatic sign-in (it would toggle)
    OpenMenuWithOverlays();
    games().playerAnswers = false;
    games().signInSeconds = 0.0;
    games().Activate();
    games().Authenticate({}, {});
    Run(0.2);
    ASSERT_TRUE(games().IsAuthenticated());
    games().ReportProgress(ServiceIds::achievement_arcade_mode, 100.0, {});
    games().ReportProgress(ServiceIds::achievement_stormy_weather, 40.0, {});
    ASSERT_TRUE(Press("Button_Open_Services"));
    Run(0.2);

    ASSERT_TRUE(Press("Button_Leaderboard"));
    ASSERT_TRUE(Shown(names::kScreen));
    EXPECT_EQ(TextOf(widgets().screenTitle), "Leaderboard");
    EXPECT_EQ(TextOf(widgets().rows[0].title), "1.  Cy");
    EXPECT_EQ(TextOf(widgets().rows[0].value), "750");
    EXPECT_FALSE(Shown(widgets().rows[1].group));
    ASSERT_TRUE(Press(names::kCloseScreen));
    EXPECT_FALSE(Shown(names::kScreen));

    ASSERT_TRUE(Press("Button_Achievements"));
    ASSERT_TRUE(Shown(names::kScreen));
    EXPECT_EQ(TextOf(widgets().screenTitle), "Achievements");
    std::vector<std::string> listed;
    for (const auto& row : widgets().rows)
        listed.push_back(TextOf(row.title) + ": " + TextOf(row.value));
    EXPECT_EQ(listed, (std::vector<std::string>{"Arcade mode: Unlocked", "Time Attack mode: Locked",
                                                "Distance mode: Locked", "First area: Locked",
                                                "Second area: Locked", "Third area: Locked",
                                                "Stormy weather: 40 %"}));
    EXPECT_EQ(TextOf(widgets().screenSubtitle), "1 of 7 unlocked");
    Tap(pw::Key::Escape);
    EXPECT_FALSE(Shown(names::kScreen));
    EXPECT_FALSE(pw::Application::QuitRequested());
}

// The overlays belong to the run, not to a scene: a card up when a scene
// loads is still up and closable after it, and the splash making the
// adverts object again leaves one overlay canvas.
TEST_F(OverlayTest, OverlaysSurviveASceneLoad) {
    OpenMenuWithOverlays();
    ShowCard();
    world->LoadScene("0_Menu");
    Frames(2);
    scenes::AddLongLivedAdverts(*world);
    Frames(2);
    EXPECT_TRUE(Shown(names::kCard));
    int canvases = 0;
    for (const auto& object : world->objects())
        canvases += object->name() == names::kCanvas && !object->pendingRemoval();
    EXPECT_EQ(canvases, 1);
    ASSERT_TRUE(Press(names::kCloseAdvert));
    Run(0.2);
    EXPECT_FALSE(Shown(names::kCard));
    EXPECT_EQ(closedCards(), 1);
}

// The banner strip follows the game's show and hide, at the top centre.
TEST_F(OverlayTest, TheBannerStripFollowsShowAndHide) {
    OpenMenuWithOverlays();
    EXPECT_FALSE(Shown(names::kBanner));
    ads().ShowTopSmallBanner();
    Frame();
    ASSERT_TRUE(Shown(names::kBanner));
    const auto at = pw::WidgetPressPoint(*world, names::kBanner);
    ASSERT_TRUE(at);
    EXPECT_NEAR(at->x, 0.5f, 0.01f);
    EXPECT_GT(at->y, 0.9f);
    ads().RemoveAllBanners();
    Frame();
    EXPECT_FALSE(Shown(names::kBanner));
}

}  // namespace
}  // namespace menutest
