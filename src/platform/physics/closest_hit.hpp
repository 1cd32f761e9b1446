#pragma once
// Private to the physics layer: Bullet's nearest-hit ray callback, with our
// own test of what the ray may hit and the compound child it hit.

#include <functional>

#include "platform/physics/bullet.hpp"

namespace pw {

class ClosestHit final : public btCollisionWorld::ClosestRayResultCallback {
  public:
    ClosestHit(const btVector3& from, const btVector3& to,
               std::function<bool(const btCollisionObject&)> accept)
        : btCollisionWorld::ClosestRayResultCallback(from, to), accept_(std::move(accept)) {}
    // The compound child of the nearest hit, or −1.
    int index() const { return index_; }

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override;

  private:
    std::function<bool(const btCollisionObject&)> accept_;
    int index_ = -1;
};

}  // namespace pw
