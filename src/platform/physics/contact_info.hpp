#pragma once
// Details of the contact whose begin event is being delivered right now (see
// PhysicsWorld::currentContact): the trigger and collision hooks receive only
// the other object, and a few game rules need more.

#include "platform/core/math.hpp"

namespace pw {

struct ContactInfo {
    bool isTrigger = false;
    // Where the two colliders first touched, world space. A fast body that
    // crossed a thin trigger within one step reports the point where it
    // entered it, not where the step left it.
    Vector3 point;
    // Where the receiving object was at that moment. For a moving body this
    // can lie behind its present position (it moved on during the rest of
    // the step): a body that should stop where it touched moves back here.
    Vector3 receiverPosition;
    // Speed of the two bodies relative to each other at the point as they
    // approached, m/s (for triggers too).
    float relativeSpeed = 0.0f;
};

}  // namespace pw
