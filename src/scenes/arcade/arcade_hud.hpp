#pragma once
// The Arcade's own interface on top of the match controller's: the score,
// best and target score, the stones left, the bonus lamps and icons, the
// five sector images, the miniature target with its hit marker, the
// pop-ups, the start panel and the lines of the complete panel. Every
// widget is handed to the Arcade controller.

#include "platform/core/world.hpp"
#include "scenes/kit/match_hud.hpp"
#include "scenes/kit/ui_kit.hpp"

class ControllerArcade;

namespace scenes {

void BuildArcadeHud(pw::World& world, UiKit& ui, const MatchHud& hud, ControllerArcade& arcade);

}  // namespace scenes
