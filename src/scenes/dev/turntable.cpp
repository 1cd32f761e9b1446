/*
 * Scales the turn by deltaTime, so its speed doesn't depend on frame rate.
 */
#include "scenes/dev/turntable.hpp"

#include "platform/core/world.hpp"

namespace scenes {

void Turntable::OnFrame() {
    transform().Rotate(degreesPerSecond * world().time().deltaTime, true);
}

}  // namespace scenes
