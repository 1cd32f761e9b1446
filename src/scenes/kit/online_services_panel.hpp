#pragma once
// The online-services part of the menu's services panel: the sign-in
// toggle, its status line and the leaderboard and achievements buttons,
// run by an `OnlineServices` on the panel (so it is enabled each time the
// panel opens).

#include "platform/core/world.hpp"
#include "scenes/kit/ui_kit.hpp"

class OnlineServices;

namespace scenes {

pw::Ref<OnlineServices> AddOnlineServices(UiKit& ui, pw::Ref<pw::SceneObject> panel);

}  // namespace scenes
