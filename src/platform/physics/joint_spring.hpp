#pragma once
// The spring of a hinge joint.

namespace pw {

struct JointSpring {
    float spring = 0.0f;          // torque per radian of angle error, N·m/rad
    float damper = 0.0f;          // torque per radian per second of joint speed, N·m·s/rad
    float targetPosition = 0.0f;  // the angle the spring pulls towards, degrees
};

}  // namespace pw
