#pragma once
// A cylinder collider along the local `direction` axis: poles, and the thin
// discs of ring targets (a disc is a cylinder of small height).

#include "platform/physics/axial_collider.hpp"

namespace pw {

class CylinderCollider final : public AxialCollider {
  public:
    CylinderCollider() : AxialCollider(ColliderGeometry::Kind::Cylinder, 1.0f) {}
};

}  // namespace pw
