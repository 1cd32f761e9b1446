#pragma once
// `Rotate`: spins its object by a fixed amount every frame, about the
// object's own axes. The amount is per frame, not per second, so the spin
// looks faster at higher frame rates (wheels and level-list wheels).

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

class Rotate : public pw::Component {
  public:
    // Euler degrees turned each frame about the local x, y and z axes.
    pw::Vector3 rotation{};

  protected:
    void OnFrame() override;
};
