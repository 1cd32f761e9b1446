#pragma once
// Private to the physics layer: what the physics scene keeps for one
// registered Rigidbody.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet.hpp"

namespace pw {

class Rigidbody;
class SceneObject;
struct ColliderRecord;

struct BodyRecord {
    Rigidbody* component = nullptr;
    SceneObject* object = nullptr;
    std::uint32_t serial = 0;

    std::unique_ptr<btRigidBody> body;          // null until built
    std::unique_ptr<btCompoundShape> compound;  // when the solids need one
    // Attached colliders, in registration order; `solids` in the order of the
    // shape's children.
    std::vector<ColliderRecord*> solids;
    std::vector<ColliderRecord*> triggers;
    bool shapeDirty = true;
    bool kinematic = false;  // as built
    int layer = 0;

    // The Transform pose last written or pushed (a different one means the
    // game moved the Transform).
    Vector3 syncedPosition;
    Quaternion syncedRotation;
    // The pose and velocities just before the last step (for contacts,
    // continuous sweeps and kinematic velocities).
    btTransform preStep = btTransform::getIdentity();
    btVector3 preLinear{0, 0, 0};
    btVector3 preAngular{0, 0, 0};
    // Kinematic bodies: seconds they have kept still.
    float stillSeconds = 0.0f;

    bool hasSolids() const { return !solids.empty(); }
};

}  // namespace pw
