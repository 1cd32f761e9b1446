#pragma once
// `MenuController`: the main menu scene ("0_Menu") and its panels: the
// settings (sensitivity; the sound controller's volume sliders sit on the
// same panel), the three mode buttons behind a loading cover, the Arcade
// level list, the profile (name, country and flag, best results), the
// store, the online-services and quit panels, the free-coins video with its
// reward panels, rating and more apps, and the coin label.

#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/render/texture_store.hpp"

namespace pw {
class Dropdown;
class InputField;
class Slider;
class Text;
class UiImage;
}  // namespace pw

class AppSharing;

class MenuController : public pw::Component {
  public:
    // A mode button shows the loading cover this long before its action.
    static constexpr float kModeDelaySeconds = 2.0f;
    // What the A key pays (a developer's shortcut kept from the phone build).
    static constexpr int kKeyCoins = 100;
    static constexpr const char* kDefaultPlayerName = "Player";
    // Operations scheduled by name.
    static constexpr pw::Op kArcadeMode{"Arcade_Mode"};
    static constexpr pw::Op kTimeMode{"Time_Mode"};
    static constexpr pw::Op kDistanceMode{"Distance_Mode"};

    pw::Ref<pw::SceneObject> panelSettings;
    // The menu's controller; the rewarded video reaches the reward panels through it.
    static inline pw::Ref<MenuController> data;
    pw::Ref<pw::Slider> sensivitySlider;
    pw::Ref<pw::SceneObject> LoadingScreen;
    pw::Ref<pw::SceneObject> LevelsPanel;
    pw::Ref<pw::InputField> Player_Name_Field;
    pw::Ref<pw::Text> Player_Name;
    pw::Ref<pw::SceneObject> ProfilePanel;
    pw::Ref<pw::Text> Best_Distance_Text;
    pw::Ref<pw::Text> Best_Score_Text;
    pw::Ref<pw::SceneObject> QuitPanel;
    pw::Ref<pw::SceneObject> ServicesPanel;
    pw::Ref<pw::SceneObject> ShopPanel;
    pw::Ref<pw::SceneObject> RewardFailPanel;
    pw::Ref<pw::SceneObject> RewardSuccessPanel;
    pw::Ref<pw::Text> CashText;
    pw::Ref<pw::UiImage> CountryImage;
    // Shows the notice when an address could not be opened.
    pw::Ref<AppSharing> Sharing;
    pw::Ref<pw::Dropdown> Country_Dropdown;
    // Flags, in the order of the drop-down's entries.
    std::vector<pw::TextureId> CountrySprite;

    MenuController();

    void UpdateSensivitySlider();
    void switchSettings();
    void ButtonArcadeMode();
    void ButtonTimeMode();
    void ButtonDistanceMode();
    void Arcade_Mode();
    void Time_Mode();
    void Distance_Mode();
    void ButtonLevelsBack();
    void Button_Player_Profile();
    void Button_Back_Player_Profile();
    void Button_Shop_Open();
    void Button_Shop_Close();
    void Back_Home_From_Shop();
    void Button_Free_Coins();
    void Button_OK_SuccessReward();
    void Button_OK_FailReward();
    void Button_Open_Services();
    void Button_Quit_Services();
    void Button_Quit_Game();
    void Button_Yes_Quit();
    void Button_No_Quit();
    void RateGame();
    void Button_MoreApps();
    // Opens the address if it is a web, mail or store address (see
    // frontend/addresses.hpp); anything else is refused with a log line.
    // When the system cannot open it, `Sharing` says so on the screen.
    void OpenUrl(const std::string& url);
    // Hides the store and starts loading the scene at that list position;
    // a position outside the list loads nothing (one log line).
    void LoadScene(int scene_id);

  protected:
    void OnStart() override;
    void OnFrame() override;

  private:
    // The stored country index, or 0 when it is outside the list.
    int StoredCountry() const;
    void ShowFlag(int index);
    bool TypingText() const;
};
