#pragma once
// Which game-services provider the game talks to: the local stand-in (the
// default), or the game's own server at an address given with
// `--services URL` or chosen in the menu's services panel. The menu's
// choice is kept in the preference store and takes effect at once.

#include <string>

#include "platform/core/world.hpp"

namespace scenes {

// The server chosen in the menu (empty: the local stand-in), and the last
// server the game was pointed at, offered when the choice is switched on.
inline constexpr const char* kServicesServerKey = "ServicesServer";
inline constexpr const char* kServicesLastServerKey = "ServicesLastServer";
// The address `scripts/serve.sh` serves by default.
inline constexpr const char* kDefaultServicesServer = "http://127.0.0.1:8740";

// The server address this run uses: the command line's, else the menu's
// choice if it reads as an address; empty: the local stand-in.
std::string ChosenServicesServer(pw::World& world);
// Installs the provider the choice names, replacing the world's current one.
void InstallGameServices(pw::World& world);
// Hands every run the game records to be proven (FinishedRuns) to the
// provider installed when it ends, if that provider keeps boards (the
// server). Once per world; later calls do nothing.
void ForwardFinishedRuns(pw::World& world);
// The menu's switch: to the last server (or the default one) from the
// local stand-in, else back to the local stand-in; installs it at once.
void ToggleServicesServer(pw::World& world);

}  // namespace scenes
