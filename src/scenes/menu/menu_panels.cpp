/*
 * Builds the menu's panels and the 3D view behind them, and supplies the button, veil and back-key
 * helpers that the level list uses too. A panel goes together in a fixed order: a full-screen
 * group, the veil, then the box with its controls on top, and one action serves both its closing
 * button and the back key. BuildMenuPanels runs the builders and stores the panels in the
 * MenuController, except the boards, which are tied to the services panel. The two volume sliders
 * go back to the caller. The settings panel is left active here, while the others end up hidden.
 */
#include <algorithm>

#include "audio/sound_controller.hpp"
#include "frontend/menu_controller.hpp"
#include "frontend/outside_text.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/mesh_builder.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/field.hpp"
#include "scenes/kit/leaderboard_panel.hpp"
#include "scenes/kit/online_services_panel.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/ring_board.hpp"
#include "scenes/kit/slingshot_models.hpp"
#include "scenes/menu/access_panel.hpp"
#include "scenes/menu/controls_panel.hpp"
#include "scenes/menu/flags.hpp"
#include "scenes/menu/graphics_row.hpp"
#include "scenes/menu/menu_parts.hpp"

namespace scenes::menu {
namespace {

// Sensitivity slider range (the launch force's drag multiplier).
constexpr float kSensitivityMin = 1.0f;
constexpr float kSensitivityMax = 5.0f;
// Rows of the open country list, reference units.
constexpr float kCountryRowHeight = 38.0f;

// Adds the titled dialog box and returns its object, to be the parent of the panel's controls. The
// title takes up 25 to 115 units below the top edge, so a panel's own content has to start lower.
pw::Ref<pw::SceneObject> Box(UiKit& ui, pw::Ref<pw::SceneObject> panel, pw::Vector2 size,
                             const char* title) {
    // The menu scene looks for a child named "Box" in the quit panel to put RATE US on it, and
    // quietly leaves that button out when the name does not match.
    auto box = ui.Panel(std::move(panel), "Box", {{0.5f, 0.5f}, size, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    auto label = ui.Label(box, "Title", title, {{0.5f, 1.0f}, {size.x - 60, 90}, {0, -70}}, 60);
    label->bold = true;
    return box;
}

// Stores the sensitivity slider in the controller, but hands `music` and `effects` back unbound:
// the menu scene passes them to BuildSoundController once all the panels exist.
void BuildSettings(UiKit& ui, MenuController& menu, pw::Ref<pw::Slider>& music,
                   pw::Ref<pw::Slider>& effects) {
    const auto ref = menu.self<MenuController>();
    auto panel = ui.FullGroup(ui.canvas(), "panelSettings");
    Veil(ui, panel);
    auto box = Box(ui, panel, {820, 960}, "Settings");
    // One slider row: the label is centred at `y` and the slider 60 below it. Rows 130 apart stay
    // clear of each other: Sensitivity at -170 has its slider at -230, down to -247, and the Music
    // label begins at -275.
    const auto row = [&](const char* label, const char* name, float y, float min, float max,
                         float value) {
        ui.Label(box, std::string(name) + "Label", label, {{0.5f, 1.0f}, {640, 50}, {0, y}}, 38);
        return ui.Slider(box, name, {{0.5f, 1.0f}, {560, 34}, {0, y - 60}}, min, max, value);
    };
    menu.sensivitySlider =
        row("Sensitivity", "sensivitySlider", -170, kSensitivityMin, kSensitivityMax, 2.5f);
    // Attached after the slider already stands at 2.5, so that starting value is not reported to
    // the controller as a change.
    menu.sensivitySlider->onValueChanged.push_back(
        BindIgnoring<float>(ref, &MenuController::UpdateSensivitySlider));
    music = row("Music", "musicVolumeSlider", -300, 0.0f, 1.0f, 0.3f);
    effects = row("Effects", "soundVolumeSlider", -430, 0.0f, 1.0f, 1.0f);
    AddGraphicsRow(ui, box, -590);
    // CONTROLS and ACCESSIBILITY side by side above CLOSE.
    // Made in reading order, which is the order the focus walks them.
    AddControlsPanel(ui, box, {{0.5f, 0.0f}, {320, 100}, {-190, 210}});
    // Across the 820-wide box CONTROLS spans -350 to -30 from the middle and this button 10 to
    // 370. Both start 160 above the bottom edge, 20 over the top of CLOSE.
    AddAccessPanel(ui, box, {{0.5f, 0.0f}, {360, 100}, {190, 210}});
    MenuButton(ui, box, "switchSettings", "CLOSE", {{0.5f, 0.0f}, {320, 100}, {0, 90}},
               Bind(ref, &MenuController::switchSettings));
    // The main screen's SETTINGS button, CLOSE and the back key all run this one method, so a
    // change to it affects opening and closing alike.
    StackPanel(panel, Bind(ref, &MenuController::switchSettings));
    menu.panelSettings = panel;
}

// Fills the controller's profile fields: the name input, the country list and the two best-result
// texts, which start at zero values. The panel is still active on return; BuildMenuPanels hides
// it.
void BuildProfile(pw::World& world, UiKit& ui, MenuController& menu) {
    const auto ref = menu.self<MenuController>();
    auto panel = ui.FullGroup(ui.canvas(), "ProfilePanel");
    Veil(ui, panel);
    auto box = Box(ui, panel, {1000, 820}, "Profile");
    ui.Label(box, "NameLabel", "Name", {{0.0f, 1.0f}, {240, 80}, {190, -300}}, 40,
             pw::TextAnchor::MiddleLeft);
    menu.Player_Name_Field = ui.InputField(box, "Player_Name_Field", "Your name",
                                           {{0.0f, 1.0f}, {560, 84}, {630, -300}});
    // The limit comes from the front end's own constant, so the field and the rule for names
    // cannot drift apart.
    menu.Player_Name_Field->characterLimit = static_cast<int>(frontend::kPlayerNameMaxLength);
    ui.Label(box, "CountryLabel", "Country", {{0.0f, 1.0f}, {240, 80}, {190, -190}}, 40,
             pw::TextAnchor::MiddleLeft);

    // The flag of the chosen entry beside the list, as the drop-down changes.
    auto preview =
        ui.Panel(box, "CountryPreview", {{0.0f, 1.0f}, {120, 80}, {850, -190}}, pw::Color::white());
    // The picture stands just right of the list: the drop-down spans 350 to 770 across the box and
    // the preview 790 to 910.
    preview->type = pw::UiImage::Type::Simple;
    preview->raycastTarget = false;
    menu.Country_Dropdown = ui.Dropdown(box, "Country_Dropdown", CountryNames(),
                                        {{0.0f, 1.0f}, {420, 84}, {560, -190}});
    const auto flags = CountryFlags(world);
    // Pairs flags with entries by index, so CountryFlags must keep the order of CountryNames and
    // must not be longer, or options[i] would run past the last entry.
    for (std::size_t i = 0; i < flags.size(); ++i)
        menu.Country_Dropdown->options[i].image = flags[i];
    menu.Country_Dropdown->captionImage = preview;
    // All sixteen entries fit below the list on the screen at once.
    menu.Country_Dropdown->itemHeight = kCountryRowHeight;
    // The text follows the row height, 38 * 0.6 = 22.8 units, so changing kCountryRowHeight keeps
    // the two in proportion.
    menu.Country_Dropdown->itemFontSize = kCountryRowHeight * 0.6f;

    ui.Label(box, "BestScoreLabel", "Best Time Attack score",
             {{0.0f, 1.0f}, {520, 70}, {350, -420}}, 38, pw::TextAnchor::MiddleLeft);
    menu.Best_Score_Text =
        ui.Label(box, "Best_Score_Text", "0", {{1.0f, 1.0f}, {300, 70}, {-230, -420}}, 44,
                 pw::TextAnchor::MiddleRight, palette::kButton);
    ui.Label(box, "BestDistanceLabel", "Best distance", {{0.0f, 1.0f}, {520, 70}, {350, -510}}, 38,
             pw::TextAnchor::MiddleLeft);
    menu.Best_Distance_Text =
        ui.Label(box, "Best_Distance_Text", "0    M", {{1.0f, 1.0f}, {300, 70}, {-230, -510}}, 44,
                 pw::TextAnchor::MiddleRight, palette::kButton);
    MenuButton(ui, box, "Button_Back_Player_Profile", "DONE", {{0.5f, 0.0f}, {320, 100}, {0, 90}},
               Bind(ref, &MenuController::Button_Back_Player_Profile));
    StackPanel(panel, Bind(ref, &MenuController::Button_Back_Player_Profile));
    menu.ProfilePanel = panel;
}

// A question with one or two answers. A null `noName` means a single button, and `noCaption` and
// `no` are then unused. The back key's action has to be copied before the buttons are made,
// because they move `yes` and `no` away and a moved-from function can no longer be relied on to
// hold its action.
pw::Ref<pw::SceneObject> TwoButtonPanel(UiKit& ui, const char* name, const char* title,
                                        const char* message, const char* yesName,
                                        const char* yesCaption, std::function<void()> yes,
                                        const char* noName, const char* noCaption,
                                        std::function<void()> no) {
    auto panel = ui.FullGroup(ui.canvas(), name);
    Veil(ui, panel);
    auto box = Box(ui, panel, {860, 500}, title);
    ui.Label(box, "Message", message, {{0.5f, 0.5f}, {760, 120}, {0, 30}}, 40);
    // Back is the "no" button, or the only one.
    StackPanel(panel, noName ? no : yes);
    // One button alone stands in the middle.
    MenuButton(ui, box, yesName, yesCaption,
               {{0.5f, 0.0f}, {300, 100}, {noName ? -180.0f : 0.0f, 90}}, std::move(yes));
    // With both present the buttons span -330 to -30 and 30 to 330 from the middle, a gap of 60.
    if (noName)
        MenuButton(ui, box, noName, noCaption, {{0.5f, 0.0f}, {300, 100}, {180, 90}},
                   std::move(no));
    panel->SetActive(false);
    return panel;
}

// The online services: a message, the sign-in, leaderboard and achievements
// buttons in a row with the status line under them, and BACK.
pw::Ref<pw::SceneObject> BuildServices(UiKit& ui, MenuController& menu) {
    const auto ref = menu.self<MenuController>();
    auto panel = ui.FullGroup(ui.canvas(), "ServicesPanel");
    Veil(ui, panel);
    auto box = Box(ui, panel, {1040, 760}, "Game Services");
    // Starts with the signed-out wording; the label is kept so that AddOnlineServices can be given
    // it along with the panel and the box.
    auto message = ui.Label(box, "Message", kServicesSignedOutMessage,
                            {{0.5f, 1.0f}, {920, 110}, {0, -185}}, 40);
    MenuButton(ui, box, "Button_Quit_Services", "BACK", {{0.5f, 0.0f}, {300, 100}, {0, 90}},
               Bind(ref, &MenuController::Button_Quit_Services));
    AddOnlineServices(ui, panel, box, message);
    StackPanel(panel, Bind(ref, &MenuController::Button_Quit_Services));
    panel->SetActive(false);
    return panel;
}

// The server's boards over the services panel: a board at a time, its top
// entries, the player's rank, and BACK.
pw::Ref<pw::SceneObject> BuildBoards(UiKit& ui) {
    auto panel = ui.FullGroup(ui.canvas(), "BoardsPanel");
    Veil(ui, panel);
    auto box = Box(ui, panel, {1200, 920}, "Leaderboards");
    AddLeaderboardBoards(ui, panel, box);
    // No controller method takes part here: BACK and the back key hide this panel directly, which
    // leaves the services panel under it as it was. The null check covers a panel that is already
    // gone.
    const auto close = [weak = panel] {
        if (pw::SceneObject* p = weak.get()) p->SetActive(false);
    };
    MenuButton(ui, box, "Button_Back_Boards", "BACK", {{0.5f, 0.0f}, {300, 90}, {0, 70}}, close);
    StackPanel(panel, close);
    panel->SetActive(false);
    return panel;
}

}  // namespace

// Gives `onClick` to the kit's button and adds the click sound as a further listener, so callers
// pass just the action itself.
pw::Ref<pw::Button> MenuButton(UiKit& ui, pw::Ref<pw::SceneObject> parent, std::string name,
                               std::string caption, const Place& place,
                               std::function<void()> onClick) {
    auto button = ui.Button(std::move(parent), std::move(name), std::move(caption), place,
                            std::move(onClick));
    // The sound controller is looked up at each click, not now, because the menu scene builds it
    // after the panels. Without one the button still works, only silently.
    button->onClick.push_back([] {
        if (auto* sound = SoundController::data.get()) sound->PlayUIButton();
    });
    return button;
}

// An empty panel ref is ignored. `back` is moved into the component, so a caller that also needs
// the action for a button must pass a copy here.
void StackPanel(const pw::Ref<pw::SceneObject>& panel, std::function<void()> back) {
    if (panel) panel->AddComponent<pw::StackedPanel>()->back = std::move(back);
}

// Has to be added before the panel's box: what is made later lies on top, so a veil added
// afterwards would cover the box and take its presses.
void Veil(UiKit& ui, pw::Ref<pw::SceneObject> panel, float alpha) {
    ui.Panel(std::move(panel), "Veil", {{0.5f, 0.5f}, {4000, 4000}, {}}, pw::Color(0, 0, 0, alpha));
}

pw::Ref<pw::SceneObject> MessagePanel(UiKit& ui, std::string name, std::string message,
                                      std::string okName, std::function<void()> onOk) {
    auto panel = ui.FullGroup(ui.canvas(), std::move(name));
    Veil(ui, panel);
    auto box = ui.Panel(panel, "Box", {{0.5f, 0.5f}, {860, 420}, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    ui.Label(box, "Message", std::move(message), {{0.5f, 0.5f}, {760, 160}, {0, 60}}, 44);
    // Passes a copy, and must come before the button below, which moves `onOk` away; the other way
    // round the back key could be left without an action.
    StackPanel(panel, onOk);
    MenuButton(ui, box, std::move(okName), "OK", {{0.5f, 0.0f}, {260, 100}, {0, 80}},
               std::move(onOk));
    panel->SetActive(false);
    return panel;
}

// Sets up the sky, fog, ground and camera, then the target and the slingshot. The menu scene later
// finds those two by name to hide them while the store shows.
void BuildBackdrop(pw::World& world) {
    pw::RenderSettings& render = world.Service<pw::RenderSettings>();
    render.ApplyPreset(pw::SkyKind::Clear);
    // Set after the preset, so these fog values are the ones that stand. The target is about 26
    // units from the camera, nearer than the fog's start at 40, and so stays clear while the
    // distant ground fades.
    render.fog = true;
    render.fogStart = 40.0f;
    render.fogEnd = 160.0f;
    BuildHorizonGround(world, pw::Color::FromBytes(96, 150, 70));
    auto camera = Node(world, "Main Camera", {}, {{0, 2.2f, -10}, {6, 0, 0}});
    camera->SetTag(pw::Camera::kMainCameraTag);
    camera->AddComponent<pw::Camera>()->orthographic = false;

    // A target on its pole to the right, the slingshot in front on the left.
    auto target = Node(world, kBackdropTarget, {}, {{2.6f, 4.1f, 16}, {0, 90, 0}});
    BuildRingBoard(world, "Rings", target, {});
    // Placed relative to the target, its parent, so the pole moves and turns with the board.
    Prop(world, "Pole", target, pw::MeshBuilder::Cylinder(0.14f, 2.4f, 10),
         pw::Color::FromBytes(120, 90, 60), {{-0.2f, -3.5f, 0}});
    // This name has to stay equal to kBackdropSlingshot, which the menu scene uses to find the
    // object.
    auto sling =
        Node(world, "Slingshot", {}, {{-2.6f, 2.9f, -4.5f}, {0, 70, -8}, {0.8f, 0.8f, 0.8f}});
    BuildSlingshotModel(world, 1, sling);
}

// Builds the panels from the bottom up, since a later one lies over an earlier one. It must run
// before the menu scene adds RATE US, which needs QuitPanel to be set.
void BuildMenuPanels(pw::World& world, UiKit& ui, MenuController& menu, pw::Ref<pw::Slider>& music,
                     pw::Ref<pw::Slider>& effects) {
    const auto ref = menu.self<MenuController>();
    BuildSettings(ui, menu, music, effects);
    BuildProfile(world, ui, menu);
    // BuildProfile leaves its panel showing, unlike the builders below, which hide theirs before
    // returning.
    menu.ProfilePanel->SetActive(false);
    menu.QuitPanel =
        TwoButtonPanel(ui, "QuitPanel", "Quit", "Leave the game?", "Button_Yes_Quit", "YES",
                       Bind(ref, &MenuController::Button_Yes_Quit), "Button_No_Quit", "NO",
                       Bind(ref, &MenuController::Button_No_Quit));
    menu.ServicesPanel = BuildServices(ui, menu);
    // Needs ServicesPanel from the line before, and making the boards after it puts them over the
    // services panel they are opened from.
    SetBoardsPanel(menu.ServicesPanel, BuildBoards(ui));
    menu.RewardSuccessPanel =
        MessagePanel(ui, "RewardSuccessPanel", "100 coins are yours!", "Button_OK_SuccessReward",
                     Bind(ref, &MenuController::Button_OK_SuccessReward));
    menu.RewardFailPanel =
        MessagePanel(ui, "RewardFailPanel", "No video right now. Try again later.",
                     "Button_OK_FailReward", Bind(ref, &MenuController::Button_OK_FailReward));
}

}  // namespace scenes::menu
