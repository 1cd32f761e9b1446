#pragma once
// The pieces of the "0_Menu" scene, each built by its own file: the 3D
// backdrop, the panels of the menu controller, the level list and the store.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.hpp"
#include "scenes/kit/ui_kit.hpp"

class LevelsScript;
class MenuController;

namespace scenes::menu {

// A button that also plays the menu's click sound.
pw::Ref<pw::Button> MenuButton(UiKit& ui, pw::Ref<pw::SceneObject> parent, std::string name,
                               std::string caption, const Place& place,
                               std::function<void()> onClick);
// Makes `panel` one of the menu's stacked panels: while it is the top open
// one, the back key runs `back` (what its own back button does; empty: the
// key does nothing).
void StackPanel(const pw::Ref<pw::SceneObject>& panel, std::function<void()> back);
// A screen-wide veil that darkens what is behind a panel and takes every press.
void Veil(UiKit& ui, pw::Ref<pw::SceneObject> panel, float alpha = 0.55f);
// A hidden message panel: a veil, a box with the message and an OK button.
pw::Ref<pw::SceneObject> MessagePanel(UiKit& ui, std::string name, std::string message,
                                      std::string okName, std::function<void()> onOk);

inline constexpr const char* kBackdropTarget = "Target";
inline constexpr const char* kBackdropSlingshot = "Slingshot";
// Sky, ground, the slingshot and a target behind the menu.
void BuildBackdrop(pw::World& world);
// Settings, profile, quit, services, reward panels and the loading cover;
// returns the settings panel's two volume sliders through `music`, `effects`.
void BuildMenuPanels(pw::World& world, UiKit& ui, MenuController& menu, pw::Ref<pw::Slider>& music,
                     pw::Ref<pw::Slider>& effects);
pw::Ref<LevelsScript> BuildLevelList(pw::World& world, UiKit& ui, MenuController& menu);
// `aside`: objects hidden while the store shows.
void BuildStore(pw::World& world, UiKit& ui, MenuController& menu,
                std::vector<pw::Ref<pw::SceneObject>> aside);

}  // namespace scenes::menu
