#pragma once
// A capsule collider: a cylinder with hemispherical caps lying along the
// local `direction` axis. `height` is the whole length, caps included (a
// height below twice the radius gives a sphere).

#include "platform/physics/collider.hpp"

namespace pw {

class CapsuleCollider final : public Collider {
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
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace pw
