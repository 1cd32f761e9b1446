#include "scenes/menu/menu_scene.hpp"

#include <vector>

#include "audio/sound_controller.hpp"
#include "frontend/app_sharing.hpp"
#include "frontend/levels_script.hpp"
#include "frontend/menu_controller.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/focus_manager.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/fit_canvas.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/kit/sound_rig.hpp"
#include "scenes/menu/flags.hpp"
#include "scenes/menu/menu_parts.hpp"

namespace scenes {
namespace {

using menu::MenuButton;

// The main screen: title, name and flag, coins, the three modes, and the
// rows of smaller buttons.
void BuildMainScreen(pw::World& world, UiKit& ui, MenuController& menu,
                     pw::Ref<pw::SceneObject> canvas) {
    auto title = ui.Label(canvas, "Title", "PELLWICK", {{0.5f, 1.0f}, {1000, 170}, {0, -130}}, 120,
                          pw::TextAnchor::MiddleCenter, palette::kButton);
    title->bold = true;
    ui.Label(canvas, "Tagline", "pull, aim, break", {{0.5f, 1.0f}, {800, 60}, {0, -230}}, 40);

    // Top left: the player's flag and name.
    auto badge = ui.Panel(canvas, "PlayerBadge", {{0.0f, 1.0f}, {480, 110}, {300, -110}});
    auto badgeObject = badge->gameObject().self();
    menu.CountryImage = ui.Panel(badgeObject, "CountryImage", {{0.0f, 0.5f}, {108, 72}, {80, 0}},
                                 pw::Color::white());
    menu.CountryImage->type = pw::UiImage::Type::Simple;
    menu.CountryImage->texture = CountryFlags(world).front();
    menu.CountryImage->raycastTarget = false;
    menu.Player_Name =
        ui.Label(badgeObject, "Player_Name", "Player", {{0.0f, 0.5f}, {320, 90}, {310, 0}}, 44,
                 pw::TextAnchor::MiddleLeft);

    // Top right: the coin balance.
    auto purse = ui.Panel(canvas, "Purse", {{1.0f, 1.0f}, {380, 110}, {-250, -110}});
    auto purseObject = purse->gameObject().self();
    ui.Label(purseObject, "CoinsLabel", "COINS", {{0.0f, 0.5f}, {150, 90}, {95, 0}}, 34,
             pw::TextAnchor::MiddleCenter, palette::kButton);
    menu.CashText = ui.Label(purseObject, "CashText", "0", {{1.0f, 0.5f}, {200, 90}, {-115, 0}}, 50,
                             pw::TextAnchor::MiddleRight);

    const auto ref = menu.self<MenuController>();
    // The modes, large, on the right.
    const Place mode{{1.0f, 0.5f}, {540, 130}, {-340, 0}};
    MenuButton(ui, canvas, "ButtonArcadeMode", "ARCADE", {mode.anchor, mode.size, {-340, 150}},
               Bind(ref, &MenuController::ButtonArcadeMode));
    MenuButton(ui, canvas, "ButtonTimeMode", "TIME ATTACK", {mode.anchor, mode.size, {-340, 0}},
               Bind(ref, &MenuController::ButtonTimeMode));
    MenuButton(ui, canvas, "ButtonDistanceMode", "DISTANCE", {mode.anchor, mode.size, {-340, -150}},
               Bind(ref, &MenuController::ButtonDistanceMode));

    // The bottom row.
    struct Entry {
        const char* name;
        const char* caption;
        void (MenuController::*operation)();
    };
    const Entry row[] = {
        {"switchSettings", "SETTINGS", &MenuController::switchSettings},
        {"Button_Player_Profile", "PROFILE", &MenuController::Button_Player_Profile},
        {"Button_Shop_Open", "STORE", &MenuController::Button_Shop_Open},
        {"Button_Free_Coins", "FREE COINS", &MenuController::Button_Free_Coins},
        {"Button_Quit_Game", "QUIT", &MenuController::Button_Quit_Game},
    };
    const float width = 340, gap = 20;
    const float first = -(width + gap) * 2;
    std::vector<pw::Ref<pw::Button>> buttons;
    for (int i = 0; i < 5; ++i) {
        buttons.push_back(MenuButton(
            ui, canvas, row[i].name, row[i].caption,
            {{0.5f, 0.0f}, {width, 110}, {first + (width + gap) * static_cast<float>(i), 110}},
            Bind(ref, row[i].operation)));
    }
    UiKit::SameCaptionSize(buttons);
}

// The left column: sharing, rating, more apps, the online services.
pw::Ref<AppSharing> BuildSideButtons(pw::World& world, UiKit& ui, MenuController& menu,
                                     pw::Ref<pw::SceneObject> canvas) {
    auto sharingObject = world.CreateObject("AppSharing");
    auto sharing = sharingObject->AddComponent<AppSharing>();
    menu.Sharing = sharing;

    const auto ref = menu.self<MenuController>();
    const Place side{{0.0f, 0.5f}, {330, 96}, {225, 0}};
    // Their captions at one size, as the bottom row's.
    UiKit::SameCaptionSize(
        {MenuButton(ui, canvas, "OnAndroidTextSharingClick", "SHARE",
                    {side.anchor, side.size, {225, 170}},
                    Bind(sharing, &AppSharing::OnAndroidTextSharingClick)),
         MenuButton(ui, canvas, "RateGame", "RATE", {side.anchor, side.size, {225, 55}},
                    Bind(ref, &MenuController::RateGame)),
         MenuButton(ui, canvas, "Button_MoreApps", "MORE APPS",
                    {side.anchor, side.size, {225, -60}},
                    Bind(ref, &MenuController::Button_MoreApps)),
         MenuButton(ui, canvas, "Button_Open_Services", "SERVICES",
                    {side.anchor, side.size, {225, -175}},
                    Bind(ref, &MenuController::Button_Open_Services))});
    return sharing;
}

// The sharing component's own rate button, on the quit panel: a player about
// to leave is offered the store page there.
void AddRateUs(UiKit& ui, const MenuController& menu, const pw::Ref<AppSharing>& sharing) {
    pw::Ref<pw::SceneObject> box = menu.QuitPanel ? menu.QuitPanel->FindChild("Box") : nullptr;
    if (!box) return;
    MenuButton(ui, box, "RateUs", "RATE US", {{0.5f, 0.0f}, {300, 70}, {0, 200}},
               Bind(sharing, &AppSharing::RateUs));
}

// The sharing component's short notices ("Link copied", "could not open the
// browser"): over every panel, since the quit panel's RATE US can fail too,
// low enough to clear a dialog's box and above the bottom row of buttons.
void BuildNotices(UiKit& ui, AppSharing& sharing) {
    const auto notice = [&ui](const char* name, const char* text, float width, pw::Color fill,
                              pw::Color ink) {
        auto panel = ui.Panel(ui.canvas(), name, {{0.5f, 0.0f}, {width, 90}, {0, 215}}, fill);
        ui.Label(panel->gameObject().self(), "Text", text, {{0.5f, 0.5f}, {width - 40, 80}, {}}, 40,
                 pw::TextAnchor::MiddleCenter, ink);
        panel->raycastTarget = false;
        panel->gameObject().SetActive(false);
        return panel->gameObject().self();
    };
    sharing.Notice = notice("LinkCopied", "Link copied", 560, palette::kFill, palette::kButtonText);
    sharing.OpenFailedNotice =
        notice("OpenFailed", "could not open the browser", 760, palette::kPanel, palette::kText);
}

}  // namespace

void BuildMenu(pw::World& world) {
    AddLongLivedLayers(world);
    menu::BuildBackdrop(world);

    UiKit ui(world);
    ui.canvas()->AddComponent<FitCanvas>();
    auto controllerObject = world.CreateObject("MenuController");
    auto controller = controllerObject->AddComponent<MenuController>();
    controller->CountrySprite = CountryFlags(world);
    auto mainScreen = ui.FullGroup(ui.canvas(), "MainScreen");
    BuildMainScreen(world, ui, *controller, mainScreen);
    const auto sharing = BuildSideButtons(world, ui, *controller, mainScreen);
    // With no panel open the keyboard focus walks the main screen, from ARCADE.
    if (auto arcade = world.Find("ButtonArcadeMode"))
        world.Service<pw::FocusManager>().SetBase(mainScreen, arcade->GetComponent<pw::Button>());

    pw::Ref<pw::Slider> music, effects;
    menu::BuildMenuPanels(world, ui, *controller, music, effects);
    AddRateUs(ui, *controller, sharing);
    auto levels = menu::BuildLevelList(world, ui, *controller);
    menu::BuildStore(
        world, ui, *controller,
        {mainScreen, world.Find(menu::kBackdropTarget), world.Find(menu::kBackdropSlingshot)});
    if (AppSharing* shared = sharing.get()) BuildNotices(ui, *shared);
    // The loading cover goes over everything else.
    controller->LoadingScreen = ui.LoadingCover(ui.canvas());
    // While the cover shows, the back key does nothing.
    menu::StackPanel(controller->LoadingScreen, {});
    levels->LoadingScreen = controller->LoadingScreen;

    BuildSoundController(world, music, effects);
}

}  // namespace scenes
