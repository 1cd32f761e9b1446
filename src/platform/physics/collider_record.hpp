#pragma once
// Private to the physics layer: what the physics scene keeps for one
// registered collider.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/bullet.hpp"
#include "platform/physics/collider_geometry.hpp"

namespace pw {

class Collider;
class SceneObject;
struct BodyRecord;

struct ColliderRecord {
    Collider* component = nullptr;
    SceneObject* object = nullptr;
    // Registration order: the key of contact pairs, stable from run to run.
    std::uint32_t serial = 0;

    // The body it moves with (null: static) and whether that is settled.
    BodyRecord* body = nullptr;
    bool resolved = false;
    // The object's parent chain when it was resolved, to notice re-parenting.
    std::vector<const SceneObject*> ancestry;

    bool trigger = false;
    int layer = 0;
    ColliderGeometry scaled;  // the geometry with the lossy scale the shape was built with
    Vector3 builtScale{1, 1, 1};
    bool shapeDirty = true;
    std::unique_ptr<btCollisionShape> shape;

    // Static colliders and triggers have a collision object of their own; a
    // trigger on a body follows it at `offset`. Solid colliders of a body are
    // children of its shape instead, at `offset` (child `childIndex`).
    std::unique_ptr<btCollisionObject> own;
    btTransform offset = btTransform::getIdentity();
    // Static colliders: the Transform pose last pushed into the simulation.
    Vector3 syncedPosition;
    Quaternion syncedRotation;
};

}  // namespace pw
