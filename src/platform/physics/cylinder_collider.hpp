#pragma once
// A cylinder collider along the local `direction` axis: poles, and the thin
// discs of ring targets (a disc is a cylinder of small height).

#include "platform/physics/collider.hpp"

namespace pw {

class CylinderCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Axis direction() const { return direction_; }
    void SetDirection(Axis direction);

    ColliderGeometry geometry() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 1.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace pw
