#pragma once
// A box collider: `size` is the full extent along each local axis, centred
// on `center` (local space, scaled with the object).

#include "platform/physics/collider.hpp"

namespace pw {

class BoxCollider final : public Collider {
  public:
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);

    ColliderGeometry geometry() const override;

  private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace pw
