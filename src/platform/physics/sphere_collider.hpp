#pragma once
// A sphere collider of `radius` around `center` (local space). Under a
// non-uniform scale the radius grows with the largest scale factor.

#include "platform/physics/collider.hpp"

namespace pw {

class SphereCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    ColliderGeometry geometry() const override;

  private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace pw
