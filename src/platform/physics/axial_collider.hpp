#pragma once
// The shared part of the round colliders that lie along one local axis (the
// capsule and the cylinder): a centre, a radius, a whole height and the axis.

#include "platform/physics/collider.hpp"

namespace pw {

class AxialCollider : public Collider {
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

  protected:
    AxialCollider(ColliderGeometry::Kind kind, float height) : kind_(kind), height_(height) {}

  private:
    ColliderGeometry::Kind kind_;
    Vector3 center_;
    float radius_ = 0.5f;
    float height_;
    Axis direction_ = Axis::Y;
};

}  // namespace pw
