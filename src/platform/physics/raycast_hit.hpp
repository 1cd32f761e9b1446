#pragma once
// What a ray cast through the physics world hit first.

#include "platform/core/math.hpp"
#include "platform/core/ref.hpp"

namespace pw {

class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    Ref<SceneObject> object;  // the collider's object
    Ref<Collider> collider;
    Ref<Rigidbody> rigidbody;  // the body the collider belongs to; empty for a static one
    Vector3 point;             // world space
    Vector3 normal;            // the surface normal at the point, unit length
    float distance = 0.0f;     // from the ray's origin, along its direction
};

}  // namespace pw
