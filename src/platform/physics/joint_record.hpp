#pragma once
// Private to the physics layer: what the physics scene keeps for one
// registered hinge joint.

#include <memory>

#include "platform/physics/bullet.hpp"

namespace pw {

class HingeJoint;
struct BodyRecord;

struct JointRecord {
    HingeJoint* component = nullptr;
    BodyRecord* body = nullptr;       // this object's body, once made
    BodyRecord* connected = nullptr;  // null: the world
    std::unique_ptr<btHingeConstraint> hinge;
    bool dirty = true;  // to be (re)made
};

}  // namespace pw
