#pragma once
// The match controller of a game scene on its "GameController" object,
// with its interface: the in-play HUD, the pause panel (with the
// sensitivity and volume sliders), the result, level-complete and
// level-failed panels, the wait-to-end panel with its revive clock, the
// video-not-available notice, the debug panel, the launch overlay, the
// feedback bursts and the controls card.

#include "platform/core/world.hpp"
#include "scenes/kit/ui_kit.hpp"

class ControlsCard;
class GameController;
class Shooter;
namespace pw {
class Slider;
class Text;
}  // namespace pw

namespace scenes {

class MissDust;

struct MatchHud {
    pw::Ref<GameController> controller;
    pw::Ref<pw::SceneObject> controllerObject;  // named "GameController"; the mode sits here too
    pw::Ref<pw::Text> status;                   // a HUD line the mode fills in
    pw::Ref<pw::SceneObject> launchOverlay;
    pw::Ref<pw::Slider> musicSlider;
    pw::Ref<pw::Slider> effectsSlider;
    // The boxes of the level-complete and level-failed panels, for a mode's
    // own lines; the debug panel (only in a run started with --debug).
    pw::Ref<pw::SceneObject> resultBox;  // the game-over panel of the modes without levels
    pw::Ref<pw::SceneObject> completeBox;
    pw::Ref<pw::SceneObject> failBox;
    pw::Ref<pw::SceneObject> debugPanel;
    // The how-to-throw card, also called from the pause panel.
    pw::Ref<ControlsCard> controls;
    pw::Ref<MissDust> missDust;
};

// Builds the interface and the controller. Call `Attach` once the slingshot
// exists, to hand it to the controller.
MatchHud BuildMatchHud(pw::World& world, UiKit& ui, pw::Ref<pw::SceneObject> camera);
void AttachShooter(const MatchHud& hud, pw::Ref<Shooter> shooter);

}  // namespace scenes
