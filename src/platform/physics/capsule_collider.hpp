#pragma once
// A capsule collider: a cylinder with hemispherical caps lying along the
// local `direction` axis. `height` is the whole length, caps included (a
// height below twice the radius gives a sphere).

#include "platform/physics/axial_collider.hpp"

namespace pw {

class CapsuleCollider final : public AxialCollider {
  public:
    CapsuleCollider() : AxialCollider(ColliderGeometry::Kind::Capsule, 2.0f) {}
};

}  // namespace pw
