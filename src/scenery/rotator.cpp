/*
 * Advances its clock before sampling the curve, then adds the result to the transform's current
 * yaw.
 */
#include "scenery/rotator.hpp"

#include "platform/core/transform.hpp"
#include "platform/core/world.hpp"

void Rotator::OnFrame() {
    time += world().time().deltaTime;
    const float v = curve.Evaluate(time);
    const float yaw = transform().eulerAngles().y;
    transform().SetEulerAngles({0.0f, yaw + v * speed, 0.0f});
}
