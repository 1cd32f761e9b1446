#pragma once
// The online-services part of the menu's services panel: the sign-in
// toggle, its status line and the leaderboard and achievements buttons,
// laid out in the panel's box and run by an `OnlineServices` on the panel
// (so it is enabled each time the panel opens). The box's message follows
// the sign-in: what signing in gives before, what it gives now after.

#include "platform/core/world.hpp"
#include "scenes/kit/ui_kit.hpp"

class OnlineServices;

namespace scenes {

inline constexpr const char* kServicesSignedOutMessage =
    "Sign in to post your coins and earn achievements.";
inline constexpr const char* kServicesSignedInMessage =
    "Your coins are posted. See how you rank and what you have earned.";

// `box`: the panel's box, 1040 x 760 reference units or more; `message`:
// its message line, set from the sign-in state while the panel shows.
// Under the status line a row says which services the game talks to (the
// local ones or a server, and whether it answers), with a switch between
// them and the button that opens the leaderboard panel.
pw::Ref<OnlineServices> AddOnlineServices(UiKit& ui, pw::Ref<pw::SceneObject> panel,
                                          pw::Ref<pw::SceneObject> box, pw::Ref<pw::Text> message);
// The leaderboard panel that the row's button, and the server's
// leaderboard screen, open over the services panel.
void SetBoardsPanel(const pw::Ref<pw::SceneObject>& servicesPanel,
                    pw::Ref<pw::SceneObject> boardsPanel);

inline constexpr const char* kServicesLocalText = "Local services, on this device";
inline constexpr const char* kServicesOnlineText = "Online: ";
inline constexpr const char* kServicesOfflineText = "Offline: ";

}  // namespace scenes
