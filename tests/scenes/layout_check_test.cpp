// Every panel of every scene, opened in turn the way a player opens it, at
// the window sizes players use: nothing drawn may leave the window, no
// label's glyphs may spill out of its own rectangle or its parent's (a
// caption too wide for its button may not wrap into "LEADERBOAR" over "D"),
// and no two buttons, nor two panels of a HUD, side by side may overlap;
// nor may the keyboard focus's outline around any widget it can reach.
//
// One row per panel: a name and how to open it from a fresh install. A new
// panel is a new row of kPanels; every row runs at every size of kSizes and
// every interface scale of kScales (those other than the usual one with the
// colour-blind palette on): a scale the window cannot hold is capped, so
// every panel still fits.

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_controller.hpp"
#include "frontend/menu_controller.hpp"
#include "match/game_controller.hpp"
#include "match/scene_names.hpp"
#include "modes/time_attack/controller_time_attack.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/core/run_options.hpp"
#include "platform/core/screen.hpp"
#include "platform/device/url_opener.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/server_game_services.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/element_bounds.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "platform/ui/ui_layout.hpp"
#include "scenes/menu/access_panel.hpp"
#include "scenes/menu/menu_fixture.hpp"
#include "scenes/overlays/overlay_widgets.hpp"
#include "scenes/overlays/stand_in_overlay.hpp"
#include "scenes/splash/long_lived_adverts.hpp"
#include "services/online_services.hpp"
#include "support/fake_services_server.hpp"
#include "support/input_events.hpp"

namespace menutest {
namespace {

namespace names = scenes::overlay_names;

// Rounding of glyphs and rectangles to pixels.
constexpr float kSlack = 1.5f;

struct WindowSize {
    int width, height;
};

class LayoutCheck;

struct PanelCase {
    const char* name;
    std::function<void(LayoutCheck&)> open;
};

void PrintTo(const PanelCase& c, std::ostream* out) {
    *out << c.name;
}
void PrintTo(const WindowSize& s, std::ostream* out) {
    *out << s.width << "x" << s.height;
}

class LayoutCheck : public FrontEndTest,
                    public ::testing::WithParamInterface<std::tuple<PanelCase, WindowSize, int>> {
  public:
    using FrontEndTest::Open;
    using FrontEndTest::Run;
    using FrontEndTest::Send;
    using FrontEndTest::Shown;
    using FrontEndTest::Tap;
    using FrontEndTest::TextOf;
    using FrontEndTest::world;

    LayoutCheck() {
        AdsController::ResetCounters();
        GameController::Ads_Counter = 0;
        const WindowSize size = std::get<1>(GetParam());
        pw::Screen& screen = world->Service<pw::Screen>();
        screen.width = size.width;
        screen.height = size.height;
        auto& access = world->Service<pw::AccessSettings>();
        access.interfaceScale = std::get<2>(GetParam());
        access.colourBlindPalette = access.interfaceScale != kUsualScale;
        // As at a window: the stand-ins' cards and dialogs wait for the player.
        world->Service<pw::RunOptions>().playerAtWindow = true;
    }

    // The menu with the run's adverts object, the stand-ins answering at once.
    void Menu() {
        scenes::AddLongLivedAdverts(*world);
        network().interstitial.loadSeconds = 0.0;
        network().rewarded.loadSeconds = 0.0;
        games().signInSeconds = 0.0;
        OpenMenu();
        Run(0.5);
    }
    // The menu on a small server of its own whose first board is full: ten
    // rows of names longer than the panel shows and wide scores, and the
    // player far down the board.
    void MenuOnServer() {
        server = std::make_unique<pwtest::FakeServicesServer>();
        ASSERT_TRUE(server->Start());
        std::string entries;
        for (int i = 0; i < 10; ++i) {
            entries +=
                std::string(i ? "," : "") + R"({"rank": )" + std::to_string(9990 + i) +
                R"(, "name": "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "score": 9999999999, "submission": )" +
                std::to_string(i + 1) + "}";
        }
        pwtest::FakeServicesServer::Canned board;
        board.handles = [](const std::string&, const std::string& path) {
            return path == "/v1/leaderboards/pellwick_arcade_level_1";
        };
        board.body = R"({"entries": [)" + entries + "]}";
        server->Answer(board);
        pwtest::FakeServicesServer::Canned mine;
        mine.handles = [](const std::string&, const std::string& path) {
            return path == "/v1/leaderboards/pellwick_arcade_level_1/me";
        };
        mine.body = R"({"rank": 123456, "score": 9999999999})";
        server->Answer(mine);
        scenes::AddLongLivedAdverts(*world);
        network().interstitial.loadSeconds = 0.0;
        network().rewarded.loadSeconds = 0.0;
        pw::ServerGameServices::Settings settings;
        settings.http.url = *pw::ParseServiceUrl(server->url());
        settings.waitForAnswers = true;
        world->SetService<pw::GameServices>(
            std::make_shared<pw::ServerGameServices>(*world, settings));
        OpenMenu();
        Run(0.5);
    }
    std::unique_ptr<pwtest::FakeServicesServer> server;

    // A button, then time for what it opens (`shows`, when named) to settle.
    void MenuPress(const char* button, double seconds = 0.5, const char* shows = nullptr) {
        ASSERT_TRUE(Press(button)) << button;
        // What the press wrote (a purchase's answer among it) is on disk
        // before the panel it opens is looked for.
        prefs().Flush();
        Run(seconds);
        if (shows) {
            ASSERT_TRUE(Shown(shows)) << shows << " after " << button;
        }
    }
    // A game scene on a fresh install with that slingshot equipped (0:
    // none), showing its start panel or, with the wrong slingshot, the
    // panel that sends the player to the store.
    void Game(const char* scene, int slingshot, int level = 1, const char* shows = kStart) {
        scenes::AddLongLivedAdverts(*world);
        if (slingshot) prefs().SetInt(PrefKeys::SlingShot, slingshot);
        GameManager::Instance().selected_level = level;
        Open(scene);
        Run(0.5);
        ASSERT_TRUE(Shown(shows)) << shows;
    }
    static constexpr int kUsualScale = 100;
    static constexpr const char* kStart = "PanelStart";
    static constexpr const char* kWrongSlingshot = "Error_Panel";
    // A game scene in play, its start panel passed.
    void Playing(const char* scene, int slingshot) {
        Game(scene, slingshot);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(Press("StartPlay"));
        Run(1.0);
    }
    // The match's end as its mode ends it (a won or lost level, a game
    // over, the offer of more stones), over the play.
    void Result(const char* scene, int slingshot, void (GameController::*end)(),
                const char* shows) {
        Playing(scene, slingshot);
        if (HasFatalFailure()) return;
        (GameController::data.get()->*end)();
        Run(0.5);
        ASSERT_TRUE(Shown(shows)) << shows;
    }

    pw::LocalAdNetwork& network() {
        return dynamic_cast<pw::LocalAdNetwork&>(world->Service<pw::AdServices>().network());
    }
    pw::LocalGameServices& games() {
        return dynamic_cast<pw::LocalGameServices&>(world->Service<pw::GameServices>());
    }

    // What breaks the layout on the screen as it is now, one line a fault.
    std::vector<std::string> Faults() {
        const pw::Screen& screen = world->Service<pw::Screen>();
        const pw::ScreenBox window{0, 0, static_cast<float>(screen.width),
                                   static_cast<float>(screen.height)};
        std::vector<std::string> faults;
        std::vector<const pw::SceneObject*> boxes;
        for (const auto& object : world->objects()) {
            const pw::SceneObject& o = *object;
            if (!Drawn(o)) continue;
            const auto rect = pw::ElementScreenBox(o);
            if (!rect) continue;
            // A veil or a cover over the whole window may pass its edges.
            if (!window.Holds(*rect, kSlack) && !rect->Holds(window))
                faults.push_back(PathOf(o) + " " + Box(*rect) + " leaves the window");
            if (const auto text = o.GetComponent<pw::Text>(); text && text->BreaksAWord())
                faults.push_back(PathOf(o) + " breaks a word of \"" + text->text + "\"");
            if (const auto ink = pw::TextInkScreenBox(o)) {
                const float inkSlack = kSlack * GrownBy(o);
                if (!rect->Holds(*ink, inkSlack))
                    faults.push_back(PathOf(o) + " ink " + Box(*ink) + " leaves its rect " +
                                     Box(*rect));
                const pw::SceneObject* parent = o.parentObject();
                const auto parentRect = parent ? pw::ElementScreenBox(*parent) : std::nullopt;
                if (parentRect && !parentRect->Holds(*ink, inkSlack))
                    faults.push_back(PathOf(o) + " ink " + Box(*ink) + " leaves its parent " +
                                     Box(*parentRect));
            }
            if (o.GetComponent<pw::Selectable>() || (o.GetComponent<pw::UiImage>() && Holds(o)))
                boxes.push_back(&o);
        }
        // The keyboard focus's outline, around any widget it can reach now.
        for (const pw::Selectable* widget : world->Service<pw::FocusManager>().Candidates(*world)) {
            const pw::ScreenBox outline = OutlineBox(*widget, screen.height);
            if (!window.Holds(outline, kSlack))
                faults.push_back(PathOf(widget->gameObject()) + " focus outline " + Box(outline) +
                                 " leaves the window");
        }
        // Buttons side by side, and panels holding other elements (a HUD's
        // boxes) that cross: a button or box placed wholly on another box is laid on it,
        // and a backdrop over the whole window is behind everything.
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                if (boxes[i]->parentObject() != boxes[j]->parentObject()) continue;
                const auto a = pw::ElementScreenBox(*boxes[i]);
                const auto b = pw::ElementScreenBox(*boxes[j]);
                if (a->Holds(window) || b->Holds(window) || !a->Overlaps(*b, kSlack)) continue;
                const bool buttons = boxes[i]->GetComponent<pw::Selectable>() &&
                                     boxes[j]->GetComponent<pw::Selectable>();
                if (buttons || (!a->Holds(*b) && !b->Holds(*a)))
                    faults.push_back(PathOf(*boxes[i]) + " " + Box(*a) + " overlaps " +
                                     boxes[j]->name() + " " + Box(*b));
            }
        }
        return faults;
    }

  private:
    // The box the focus outline covers around a widget, window pixels, y down.
    static pw::ScreenBox OutlineBox(const pw::Selectable& widget, int screenHeight) {
        const pw::ElementFrame frame = pw::UiLayout::FrameOf(widget.gameObject());
        const pw::Rect2D r = frame.localRect;
        const float reach = pw::FocusManager::kOutlineReach;
        pw::ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
        for (const float x : {r.x - reach, r.x + r.width + reach}) {
            for (const float y : {r.y - reach, r.y + r.height + reach}) {
                const pw::Vector2 p = frame.toScreen.Apply({x, y});
                const float down = static_cast<float>(screenHeight) - p.y;
                box = {std::min(box.left, p.x), std::min(box.top, down), std::max(box.right, p.x),
                       std::max(box.bottom, down)};
            }
        }
        return box;
    }
    // How much larger than usual an element is drawn (at least 1): a glyph
    // overhangs its pen position by a share of its size, which reaches
    // further in pixels when the interface is drawn larger.
    static float GrownBy(const pw::SceneObject& o) {
        const pw::ElementFrame frame = pw::UiLayout::FrameOf(o);
        if (!frame.canvas || frame.canvasScale <= 0 || frame.canvas->scaleMultiplier <= 0)
            return 1.0f;
        const float usual = frame.canvasScale / frame.canvas->scaleMultiplier;
        const float drawn = std::sqrt(std::abs(frame.toScreen.determinant()));
        return std::max(1.0f, drawn / usual);
    }
    // Shown this frame: active, on a live canvas, not scaled to nothing.
    static bool Drawn(const pw::SceneObject& o) {
        if (o.pendingRemoval() || !o.activeInHierarchy()) return false;
        return pw::UiLayout::FrameOf(o).visible;
    }
    // Whether a panel holds other elements that show.
    static bool Holds(const pw::SceneObject& o) {
        for (const pw::SceneObject* child : o.childObjects())
            if (Drawn(*child)) return true;
        return false;
    }
    static std::string PathOf(const pw::SceneObject& o) {
        std::string path = o.name();
        for (const pw::SceneObject* p = o.parentObject(); p; p = p->parentObject())
            path = p->name() + "/" + path;
        return path;
    }
    static std::string Box(const pw::ScreenBox& b) {
        std::ostringstream out;
        out << "[" << std::lround(b.left) << " " << std::lround(b.top) << " "
            << std::lround(b.right) << " " << std::lround(b.bottom) << "]";
        return out.str();
    }
};

// A desktop with no way to open a web page: the menu's links fail.
class NoBrowser : public pw::UrlOpener {
  public:
    bool Open(const std::string&) override { return false; }
};

using GC = GameController;
using SceneNames::kArcade;
using SceneNames::kDistance;
using SceneNames::kTimeAttack;

// Arcade level 1 and Time Attack ask for slingshots 1 and 2, Distance for 3.
const PanelCase kPanels[] = {
    {"Splash",
     [](LayoutCheck& t) {
         scenes::AddLongLivedAdverts(*t.world);
         t.Open(SceneNames::kSplash);
         t.Run(1.0);
     }},
    {"Menu", [](LayoutCheck& t) { t.Menu(); }},
    {"MenuSettings",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("switchSettings", 0.5, "panelSettings");
     }},
    {"MenuSettingsGraphicsList",  // the quality drop-down open
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("switchSettings", 0.5, "panelSettings");
         t.MenuPress("graphicsDropdown");
     }},
    {"MenuSettingsAccessibility",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("switchSettings", 0.5, "panelSettings");
         t.MenuPress(scenes::menu::kAccessOpen, 0.5, scenes::menu::kAccessPanel);
     }},
    {"MenuControls",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("switchSettings", 0.5, "panelSettings");
         t.MenuPress("Open_Controls", 0.5, "ControlsPanel");
     }},
    {"MenuControlsWaiting",  // a row pressed: the box that waits for a key
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("switchSettings", 0.5, "panelSettings");
         t.MenuPress("Open_Controls", 0.5, "ControlsPanel");
         t.MenuPress("Bind_focus_right", 0.5, "RebindPanel");
     }},
    {"MenuControlsRefused",  // the longest refusal line, under the wait's text
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("switchSettings", 0.5, "panelSettings");
         t.MenuPress("Open_Controls", 0.5, "ControlsPanel");
         t.MenuPress("Bind_focus_prev", 0.5, "RebindPanel");
         t.Send(pwtest::PadButtonEvent(pw::PadButton::DpadRight, true));
         t.Send(pwtest::PadButtonEvent(pw::PadButton::DpadRight, false));
         ASSERT_EQ(t.TextOf("RebindRefusal"), "D-PAD RIGHT is bound to Menu right");
     }},
    {"MenuControlsRebound",  // a rebind's line under the list
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("switchSettings", 0.5, "panelSettings");
         t.MenuPress("Open_Controls", 0.5, "ControlsPanel");
         t.MenuPress("Bind_focus_prev", 0.5, "RebindPanel");
         t.Tap(pw::Key::Backspace);
         ASSERT_FALSE(t.Shown("RebindPanel"));
     }},
    {"MenuProfile",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Player_Profile", 0.5, "ProfilePanel");
     }},
    {"MenuStore",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Shop_Open");
     }},
    {"MenuStoreLowCoins",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Shop_Open");
         t.MenuPress("Buy2SlingButton", 0.5, "Low_Coins_Panel");
     }},
    {"MenuLevelList",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("ButtonArcadeMode", 2.5, "LevelsPanel");
     }},
    {"MenuLoading",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("ButtonTimeMode", 0.5, "LoadingScreen");
     }},
    {"MenuServices",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
     }},
    {"MenuServicesSignInDialog",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
         t.MenuPress("Button_SignIn", 0.5, names::kSignIn);
     }},
    {"MenuServicesSignedIn",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
         t.MenuPress("Button_SignIn");
         t.MenuPress(names::kSignInAccept);
     }},
    {"MenuServicesSignedOutAgain",  // the leaderboard and achievements buttons stay
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
         t.MenuPress("Button_SignIn");
         t.MenuPress(names::kSignInAccept);
         t.MenuPress("Button_SignIn");
     }},
    {"MenuServicesLeaderboard",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
         t.MenuPress("Button_SignIn");
         t.MenuPress(names::kSignInAccept);
         t.MenuPress("Button_Leaderboard", 0.5, names::kScreen);
     }},
    {"MenuServicesAchievements",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
         t.MenuPress("Button_SignIn");
         t.MenuPress(names::kSignInAccept);
         t.MenuPress("Button_Achievements", 0.5, names::kScreen);
     }},
    {"MenuBoardsOffline",  // the local services keep no shared boards
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
         t.MenuPress("Button_Boards", 0.5, "BoardsPanel");
     }},
    {"MenuServicesOnServer",
     [](LayoutCheck& t) {
         t.MenuOnServer();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
     }},
    {"MenuBoardsFull",
     [](LayoutCheck& t) {
         t.MenuOnServer();
         t.MenuPress("Button_Open_Services", 0.5, "ServicesPanel");
         t.MenuPress("Button_Boards", 0.5, "BoardsPanel");
     }},
    {"MenuFreeCoinsVideo",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Free_Coins", 0.5, names::kVideo);
     }},
    {"MenuRewardSuccess",
     [](LayoutCheck& t) {
         t.Menu();
         MenuController::data->RewardSuccessPanel->SetActive(true);
         t.Run(0.5);
     }},
    {"MenuRewardFail",
     [](LayoutCheck& t) {
         t.Menu();
         MenuController::data->RewardFailPanel->SetActive(true);
         t.Run(0.5);
     }},
    {"MenuShare",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("OnAndroidTextSharingClick", 0.5, "LinkCopied");
     }},
    {"MenuOpenFailed",
     [](LayoutCheck& t) {
         t.world->SetService<pw::UrlOpener>(std::make_shared<NoBrowser>());
         t.Menu();
         t.MenuPress("RateGame", 0.5, "OpenFailed");
     }},
    {"MenuQuit",
     [](LayoutCheck& t) {
         t.Menu();
         t.MenuPress("Button_Quit_Game", 0.5, "QuitPanel");
     }},
    {"MenuHouseCard",
     [](LayoutCheck& t) {
         t.Menu();
         ASSERT_TRUE(AdsController::Ads->IsInterstitialAvailable());
         AdsController::Ads->ShowInterstitial();
         t.Run(0.5);
         ASSERT_TRUE(t.Shown(names::kCard));
     }},
    {"ArcadeWrongSlingshot",
     [](LayoutCheck& t) { t.Game(kArcade, 0, 1, LayoutCheck::kWrongSlingshot); }},
    {"ArcadeWrongSlingshotLevel15",
     [](LayoutCheck& t) { t.Game(kArcade, 1, 15, LayoutCheck::kWrongSlingshot); }},
    {"ArcadeStart", [](LayoutCheck& t) { t.Game(kArcade, 1); }},
    {"ArcadePlaying", [](LayoutCheck& t) { t.Playing(kArcade, 1); }},
    {"ArcadePause",
     [](LayoutCheck& t) {
         t.Playing(kArcade, 1);
         if (t.HasFatalFailure()) return;
         t.MenuPress("TogglePause", 0.5, "PanelPause");
     }},
    {"ArcadeSideView",
     [](LayoutCheck& t) {
         t.Playing(kArcade, 1);
         if (t.HasFatalFailure()) return;
         t.MenuPress("SwitchViewMode", 0.5, "ControlsCard");
     }},
    {"ArcadePauseControls",
     [](LayoutCheck& t) {
         t.Playing(kArcade, 1);
         if (t.HasFatalFailure()) return;
         t.MenuPress("TogglePause", 0.5, "PanelPause");
         t.MenuPress("Show_Controls", 0.5, "Hide_Controls");
     }},
    {"ArcadeStoreFromTheLevel",
     [](LayoutCheck& t) {
         t.Game(kArcade, 0, 1, LayoutCheck::kWrongSlingshot);
         if (t.HasFatalFailure()) return;
         t.MenuPress("Go_To_Store", 1.0, "FocusBar");
     }},
    {"ArcadeStoreFromTheLevelEquipped",
     [](LayoutCheck& t) {
         t.Game(kArcade, 0, 1, LayoutCheck::kWrongSlingshot);
         if (t.HasFatalFailure()) return;
         t.MenuPress("Go_To_Store", 1.0, "FocusBar");
         t.MenuPress("UseSling1", 0.5, "Button_Back_To_Game");
     }},
    {"ArcadeComplete",
     [](LayoutCheck& t) { t.Result(kArcade, 1, &GC::CompleteLevel, "Complete_Panel"); }},
    {"ArcadeFail", [](LayoutCheck& t) { t.Result(kArcade, 1, &GC::FailLevel, "Fail_Panel"); }},
    {"ArcadeRevive",
     [](LayoutCheck& t) { t.Result(kArcade, 1, &GC::Bonus_Time, "WaitToEndPanel"); }},
    {"TimeAttackStart", [](LayoutCheck& t) { t.Game(kTimeAttack, 2); }},
    {"TimeAttackWrongSlingshot",
     [](LayoutCheck& t) { t.Game(kTimeAttack, 1, 1, LayoutCheck::kWrongSlingshot); }},
    {"TimeAttackPlaying", [](LayoutCheck& t) { t.Playing(kTimeAttack, 2); }},
    {"TimeAttackPause",
     [](LayoutCheck& t) {
         t.Playing(kTimeAttack, 2);
         if (t.HasFatalFailure()) return;
         t.MenuPress("TogglePause", 0.5, "PanelPause");
     }},
    {"TimeAttackLastStone",
     [](LayoutCheck& t) {
         t.Playing(kTimeAttack, 2);
         if (t.HasFatalFailure()) return;
         t.world->FindComponent<ControllerTimeAttack>()->timeProgress->fillAmount = 0.0f;
         t.Run(0.5);
         ASSERT_TRUE(t.Shown("LastStoneHint"));
     }},
    {"TimeAttackLastStoneSideView",
     [](LayoutCheck& t) {
         t.Playing(kTimeAttack, 2);
         if (t.HasFatalFailure()) return;
         t.world->FindComponent<ControllerTimeAttack>()->timeProgress->fillAmount = 0.0f;
         t.MenuPress("SwitchViewMode", 0.5, "LastStoneHint");
     }},
    {"TimeAttackGameOver",
     [](LayoutCheck& t) { t.Result(kTimeAttack, 2, &GC::Complete, "PanelComplete"); }},
    {"TimeAttackRevive",
     [](LayoutCheck& t) { t.Result(kTimeAttack, 2, &GC::Bonus_Time, "WaitToEndPanel"); }},
    {"DistanceStart", [](LayoutCheck& t) { t.Game(kDistance, 3); }},
    {"DistanceWrongSlingshot",
     [](LayoutCheck& t) { t.Game(kDistance, 1, 1, LayoutCheck::kWrongSlingshot); }},
    {"DistancePlaying", [](LayoutCheck& t) { t.Playing(kDistance, 3); }},
    {"DistancePause",
     [](LayoutCheck& t) {
         t.Playing(kDistance, 3);
         if (t.HasFatalFailure()) return;
         t.MenuPress("TogglePause", 0.5, "PanelPause");
     }},
    {"DistanceGameOver",
     [](LayoutCheck& t) { t.Result(kDistance, 3, &GC::Complete, "PanelComplete"); }},
    {"DistanceRevive",
     [](LayoutCheck& t) { t.Result(kDistance, 3, &GC::Bonus_Time, "WaitToEndPanel"); }},
};

const WindowSize kSizes[] = {{800, 600}, {1280, 720}, {1920, 1080}, {2560, 1080}};
// Percent of the usual size.
const int kScales[] = {100, 75, 150, 200};

TEST_P(LayoutCheck, EveryElementReadsInsideTheWindow) {
    std::get<0>(GetParam()).open(*this);
    if (HasFatalFailure()) return;
    std::string listed;
    for (const std::string& fault : Faults())
        listed += "\n  " + fault;
    EXPECT_TRUE(listed.empty()) << listed;
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, LayoutCheck,
                         ::testing::Combine(::testing::ValuesIn(kPanels),
                                            ::testing::ValuesIn(kSizes),
                                            ::testing::ValuesIn(kScales)),
                         [](const auto& info) {
                             const WindowSize size = std::get<1>(info.param);
                             const int scale = std::get<2>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(size.width) + "x" + std::to_string(size.height) +
                                    (scale == 100 ? "" : "_at" + std::to_string(scale));
                         });

}  // namespace
}  // namespace menutest
