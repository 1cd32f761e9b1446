/*
 * Buzzes one game controller, which it finds on demand and keeps open between calls. Vibrate
 * replaces a detached controller with the first one that opens, so plugging one in later works
 * without a restart.
 */
#include "platform/window/controller_rumble.hpp"

#include <SDL.h>

#include "platform/device/log.hpp"

namespace pw {
namespace {

// The platform's default buzz: strength of both motors (0..0xFFFF) and length.
constexpr Uint16 kRumbleStrength = 0xC000;
constexpr Uint32 kRumbleMilliseconds = 120;

}  // namespace

ControllerRumble::ControllerRumble() {
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!started_) Log::Info(std::string("no game-controller rumble: ") + SDL_GetError());
}

ControllerRumble::~ControllerRumble() {
    // The controller must be closed while its subsystem is still running.
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ControllerRumble::Vibrate() {
    if (!started_) return false;
    auto* pad = static_cast<SDL_GameController*>(controller_);
    if (pad && !SDL_GameControllerGetAttached(pad)) {
        SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    for (int i = 0; !pad && i < SDL_NumJoysticks(); ++i) {
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    }
    // Stored even when null, so a handle closed above is not closed again by the destructor.
    controller_ = pad;
    if (!pad) return false;
    // SDL returns 0 on success; a controller without rumble gives false.
    return SDL_GameControllerRumble(pad, kRumbleStrength, kRumbleStrength, kRumbleMilliseconds) ==
           0;
}

}  // namespace pw
