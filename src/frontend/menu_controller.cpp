/*
 * Runs the main menu: it fills the widgets from the preferences at start, answers the buttons by
 * showing and hiding panels, and leaves for the game scenes. Fields of the game manager carry
 * requests between scenes: `next_level` opens the level list once, while `store` opens the shop
 * and stays set until the shop is left. The mode buttons work in two steps, raising the cover and
 * scheduling the real action by name. Profile edits reach the preferences only when the profile is
 * closed by its back button.
 */
#include "frontend/menu_controller.hpp"

#include "ads/ads_controller.hpp"
#include "ads/reward_video.hpp"
#include "frontend/addresses.hpp"
#include "frontend/app_sharing.hpp"
#include "frontend/coins.hpp"
#include "frontend/outside_text.hpp"
#include "game_state/game_manager.hpp"
#include "match/scene_names.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/number_format.hpp"
#include "platform/core/world.hpp"
#include "platform/device/application.hpp"
#include "platform/device/log.hpp"
#include "platform/device/url_opener.hpp"
#include "platform/input/actions.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/dropdown.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"

namespace {

constexpr const char* kDistanceUnit = "    M";

void SetShown(const pw::Ref<pw::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetText(const pw::Ref<pw::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

}  // namespace

// The mode buttons schedule these methods by name through Invoke, so each name they use has to be
// exposed here.
MenuController::MenuController() {
    Expose(kArcadeMode, &MenuController::Arcade_Mode);
    Expose(kTimeMode, &MenuController::Time_Mode);
    Expose(kDistanceMode, &MenuController::Distance_Mode);
}

void MenuController::OnStart() {
    if (auto* ads = AdsController::Ads.get()) ads->RemoveAllBanners();
    data = self<MenuController>();
    SetShown(panelSettings, false);
    // Set without a notification, so that loading the stored value does not count as a player's
    // change and get saved again.
    if (sensivitySlider && IO::data) sensivitySlider->SetValueWithoutNotify(IO::data->sensivity);
    world().SetTimeScale(1.0f);

    GameManager& gm = GameManager::Instance();
    // A revive asked for in a game scene never carries into the menu.
    gm.isRevive = false;
    if (gm.next_level) {
        SetShown(LevelsPanel, true);
        // Cleared as soon as it is used, so the next visit to the menu does not open the level
        // list by itself.
        gm.next_level = false;
    }
    const pw::PreferenceStore& prefs = world().prefs();
    // The name is cleaned when read as well as when saved, so the label does not depend on what
    // the preference holds.
    const std::string name = frontend::CleanPlayerName(prefs.GetString(PrefKeys::PlayerName));
    SetText(Player_Name, name.empty() ? kDefaultPlayerName : name);
    const int country = StoredCountry();
    if (Country_Dropdown) Country_Dropdown->SetValueWithoutNotify(country);
    ShowFlag(country);
    // `store` is left at 1 here on purpose of the way back: Button_Shop_Close reads it to tell a
    // visit from a game scene from one begun in the menu.
    if (gm.store == 1) Button_Shop_Open();
    pw::Log::Info("menu: started");
}

void MenuController::OnFrame() {
    pw::Input& input = world().input();
    // Back (Escape, or the pad's B) closes the top open panel as its back
    // button would (a field being edited takes the key first); on the bare
    // menu it quits.
    if (world().actions().WentDown(pw::Action::Back) &&
        !world().Service<pw::PanelStack>().CloseTop()) {
        // Reached only when CloseTop found no panel to close.
        pw::Log::Outcome("menu: quit by the back key");
        pw::Application::Quit();
        return;
    }
    pw::PreferenceStore& prefs = world().prefs();
    // Read from the preferences on each frame, so coins added elsewhere appear without anyone
    // telling the menu.
    SetText(CashText, std::to_string(prefs.GetInt(PrefKeys::TotalCash)));
    // The A key is a letter of a name too: it pays only while no text is typed.
    if (input.KeyWentDown(pw::Key::A) && !TypingText()) {
        // An addition to what the file holds, not a total from memory.
        prefs.AddInt(PrefKeys::TotalCash, kKeyCoins);
    }
}

// Only the name field is looked at; when it is not set, nobody counts as typing.
bool MenuController::TypingText() const {
    const pw::InputField* field = Player_Name_Field.get();
    return field && field->isFocused();
}

// The range is the number of flags: with 5 of them, a stored 7 or -1 gives 0. An empty list gives
// 0 as well, which ShowFlag then turns down.
int MenuController::StoredCountry() const {
    const int stored = world().prefs().GetInt(PrefKeys::Country);
    const int count = static_cast<int>(CountrySprite.size());
    return stored >= 0 && stored < count ? stored : 0;
}

void MenuController::ShowFlag(int index) {
    pw::UiImage* image = CountryImage.get();
    if (!image || index < 0 || index >= static_cast<int>(CountrySprite.size())) return;
    image->texture = CountrySprite[static_cast<std::size_t>(index)];
}

// Each call writes the settings out through Save, not just the value in memory.
void MenuController::UpdateSensivitySlider() {
    IO* io = IO::data.get();
    if (!io || !sensivitySlider) return;
    io->sensivity = sensivitySlider->value();
    io->Save();
}

void MenuController::switchSettings() {
    if (panelSettings) panelSettings->SetActive(!panelSettings->activeSelf());
}

// The cover goes up at once and the action follows after `kModeDelaySeconds`. Arcade_Mode has to
// take the cover down again, as it stays in this scene; the other two modes load a new one.
void MenuController::ButtonArcadeMode() {
    SetShown(LoadingScreen, true);
    Invoke(kArcadeMode, kModeDelaySeconds);
}

void MenuController::ButtonTimeMode() {
    SetShown(LoadingScreen, true);
    Invoke(kTimeMode, kModeDelaySeconds);
}

void MenuController::ButtonDistanceMode() {
    SetShown(LoadingScreen, true);
    Invoke(kDistanceMode, kModeDelaySeconds);
}

void MenuController::Arcade_Mode() {
    SetShown(LevelsPanel, true);
    SetShown(LoadingScreen, false);
}

void MenuController::Time_Mode() {
    world().LoadScene(SceneNames::kTimeAttack);
}

void MenuController::Distance_Mode() {
    world().LoadScene(SceneNames::kDistance);
}

void MenuController::ButtonLevelsBack() {
    SetShown(LevelsPanel, false);
    if (auto* ads = AdsController::Ads.get()) ads->RemoveAllBanners();
}

// The fields are filled from the preferences at each opening, so they start from what is stored.
// With no stored name the field holds the default one, and that text is what closing the panel
// will save.
void MenuController::Button_Player_Profile() {
    SetShown(ProfilePanel, true);
    const pw::PreferenceStore& prefs = world().prefs();
    const std::string name = frontend::CleanPlayerName(prefs.GetString(PrefKeys::PlayerName));
    if (Player_Name_Field)
        Player_Name_Field->SetTextWithoutNotify(name.empty() ? kDefaultPlayerName : name);
    if (Country_Dropdown) Country_Dropdown->SetValueWithoutNotify(StoredCountry());
    SetText(Best_Distance_Text,
            pw::FormatGeneral(prefs.GetFloat(PrefKeys::BestDistance)) + kDistanceUnit);
    SetText(Best_Score_Text, std::to_string(prefs.GetInt(PrefKeys::BestScore)));
}

// Closing is what saves the profile: the name is cleaned and stored, then the label is set from
// the stored value and not from the typed text.
void MenuController::Button_Back_Player_Profile() {
    SetShown(ProfilePanel, false);
    pw::PreferenceStore& prefs = world().prefs();
    const std::string typed = Player_Name_Field ? Player_Name_Field->text() : std::string();
    prefs.SetString(PrefKeys::PlayerName, frontend::CleanPlayerName(typed));
    SetText(Player_Name, prefs.GetString(PrefKeys::PlayerName));
    if (Country_Dropdown) prefs.SetInt(PrefKeys::Country, Country_Dropdown->value());
    // The flag follows the stored index through its range check, so a choice without a flag of its
    // own shows flag 0.
    ShowFlag(StoredCountry());
    if (auto* ads = AdsController::Ads.get()) ads->RemoveTopSmartBanner();
}

void MenuController::Button_Shop_Open() {
    SetShown(ShopPanel, true);
}

// A shop opened from the menu just closes. When `store` is 1 the player came from a game scene,
// and `game_mode` picks the one to return to: 1 is Arcade, 2 is Time Attack and 3 is Distance.
void MenuController::Button_Shop_Close() {
    GameManager& gm = GameManager::Instance();
    if (gm.store != 1) {
        SetShown(ShopPanel, false);
        return;
    }
    const char* scene = nullptr;
    switch (gm.game_mode) {
        case 1:
            scene = SceneNames::kArcade;
            break;
        case 2:
            scene = SceneNames::kTimeAttack;
            break;
        case 3:
            scene = SceneNames::kDistance;
            break;
        default:
            break;
    }
    if (scene) {
        SetShown(LoadingScreen, true);
        world().LoadScene(scene);
    }
    // Without this reset the next start of the menu would open the shop again.
    gm.store = 0;
}

// Ends a shop visit begun in a game scene by staying in the menu: the request is dropped and no
// scene is loaded.
void MenuController::Back_Home_From_Shop() {
    GameManager::Instance().store = 0;
    SetShown(ShopPanel, false);
}

void MenuController::Button_Free_Coins() {
    if (auto* video = RewardVideo::data.get()) {
        video->ShowAd();
    } else {
        // The rewarded video object is optional; without one the button only leaves this line.
        pw::Log::Info("menu: no rewarded video in this run");
    }
}

void MenuController::Button_OK_SuccessReward() {
    SetShown(RewardSuccessPanel, false);
}

void MenuController::Button_OK_FailReward() {
    SetShown(RewardFailPanel, false);
}

void MenuController::Button_Open_Services() {
    SetShown(ServicesPanel, true);
}

void MenuController::Button_Quit_Services() {
    SetShown(ServicesPanel, false);
}

void MenuController::Button_Quit_Game() {
    SetShown(QuitPanel, true);
}

void MenuController::Button_Yes_Quit() {
    SetShown(QuitPanel, false);
    pw::Log::Outcome("menu: quit");
    pw::Application::Quit();
}

void MenuController::Button_No_Quit() {
    SetShown(QuitPanel, false);
}

void MenuController::RateGame() {
    OpenUrl(frontend::RateAddress());
}

void MenuController::Button_MoreApps() {
    OpenUrl(frontend::kMoreAppsPage);
}

void MenuController::OpenUrl(const std::string& url) {
    const auto address = frontend::OpenableAddress(url);
    if (!address) {
        // The refused text goes through the cleaning and its length limit before it is logged.
        pw::Log::Warning("menu: not an address to open: " +
                         frontend::CleanOutsideText(url, frontend::kOutsideTextMaxLength));
        return;
    }
    // The opener gets the address that OpenableAddress returned, not the text passed in. A false
    // result is a failure at once; one that comes after the start is picked up by the OnFrame of
    // `AppSharing`, which shows the same notice.
    if (!world().Service<pw::UrlOpener>().Open(*address)) {
        if (AppSharing* sharing = Sharing.get()) sharing->ShowOpenFailed();
    }
}

// The store is hidden before the position is checked, so it closes even when nothing gets loaded.
void MenuController::LoadScene(int scene_id) {
    SetShown(ShopPanel, false);
    if (!world().scenes().At(scene_id)) {
        pw::Log::Warning("menu: no scene at list position " + std::to_string(scene_id));
        return;
    }
    // The load runs in the background and no cover is raised here, unlike the return from the
    // shop.
    world().LoadSceneAsync(scene_id);
}
