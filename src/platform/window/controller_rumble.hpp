#pragma once
// Vibration through SDL's game-controller rumble: the first attached game
// controller buzzes briefly. With no controller (or one that cannot
// rumble) nothing happens, and nothing is reported as an error.

#include <memory>

#include "platform/device/vibration.hpp"

namespace pw {

class ControllerRumble final : public VibrationBackend {
  public:
    // Starts SDL's game-controller subsystem; a failure leaves a backend
    // that never buzzes (one log line).
    ControllerRumble();
    ~ControllerRumble() override;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;

    bool Vibrate() override;

  private:
    bool started_ = false;
    void* controller_ = nullptr;  // SDL_GameController, opened on first use
};

}  // namespace pw
