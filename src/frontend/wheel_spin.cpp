/*
 * Turns its object by a fixed step on each frame.
 */
#include "frontend/wheel_spin.hpp"

#include "platform/core/transform.hpp"

namespace frontend {

void WheelSpin::OnFrame() {
    transform().Rotate(rotation);
}

}  // namespace frontend
