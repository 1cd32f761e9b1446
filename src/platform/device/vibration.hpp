#pragma once
// The device's vibration: one short buzz of the platform's default strength
// and length. A backend does the buzzing (a game controller's rumble when
// one is attached); until one is installed, and whenever the device has
// nothing that can vibrate, a call does nothing and is never an error.

#include <memory>

namespace pw {

class VibrationBackend {
  public:
    virtual ~VibrationBackend() = default;
    // One short buzz; false when nothing could vibrate.
    virtual bool Vibrate() = 0;
};

// The null twin: nothing vibrates.
class NullVibration final : public VibrationBackend {
  public:
    bool Vibrate() override { return false; }
};

class Vibration {
  public:
    // One short buzz through the installed backend.
    static void Vibrate();
    // Replaces the backend (null: back to the null twin).
    static void SetBackend(std::shared_ptr<VibrationBackend> backend);
    // Calls since the run began, whether anything buzzed or not (tests).
    static long requests();
};

}  // namespace pw
