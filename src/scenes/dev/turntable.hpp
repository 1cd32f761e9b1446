#pragma once
// Turns its object about an axis at a steady rate (degrees per second of
// scaled time): display pieces that show off their shading.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace scenes {

class Turntable : public pw::Component {
  public:
    pw::Vector3 degreesPerSecond{0.0f, 30.0f, 0.0f};

  protected:
    void OnFrame() override;
};

}  // namespace scenes
