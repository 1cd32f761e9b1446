#pragma once
// `Rotator`: turns its object about the vertical axis by a per-frame amount
// that follows a curve over the time since it started (turntables). Pitch
// and roll are held at zero.

#include "platform/core/animation_curve.hpp"
#include "platform/core/component.hpp"

class Rotator : public pw::Component {
  public:
    // Yaw degrees added each frame, as a function of seconds since start,
    // before `speed` scales it.
    pw::AnimationCurve curve;
    float speed = 1.0f;

  protected:
    void OnFrame() override;

  private:
    float time = 0.0f;  // seconds of scaled time since the first frame
};
