#pragma once
// A short shake of the view when a stone strikes a ring: the camera on the
// same object is drawn a few centimetres off its place, swinging less and
// less, for `seconds` of game time. Only the drawn view moves (the camera's
// `shakeOffset`); the object's own position, and with it every aim, pop-up
// and conversion, stays put, and the swing is a fixed pattern, never a
// random draw, so a run replays the same shaken or not. With the player's
// camera shake off it never moves.

#include "platform/core/component.hpp"

namespace scenes {

class CameraShake : public pw::Component {
  public:
    float amplitude = 0.05f;  // metres at the start of a shake
    float seconds = 0.3f;

    // Starts a shake now (a new one replaces one under way).
    void Shake();
    bool shaking() const { return left_ > 0.0f; }

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

  private:
    void Place(float along);

    float left_ = 0.0f;  // seconds of the shake still to run
};

}  // namespace scenes
