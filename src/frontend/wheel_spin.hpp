#pragma once
// A constant spin of the level list's wheels: a fixed turn every frame
// about the object's own axes (degrees per frame, not per second).
// It stands where the scenery's `Rotate` goes once that is in the build.

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace frontend {

class WheelSpin : public pw::Component {
  public:
    // Euler degrees turned each frame about the local x, y and z axes.
    pw::Vector3 rotation{};

  protected:
    void OnFrame() override;
};

}  // namespace frontend
