#pragma once
// Private to the physics layer: a convex sweep that collects every collision
// object the swept shape meets, not only the first (Bullet's own callbacks
// keep the nearest).

#include <functional>
#include <vector>

#include "platform/physics/bullet.hpp"

namespace pw {

class TriggerSweep final : public btCollisionWorld::ConvexResultCallback {
  public:
    struct Hit {
        const btCollisionObject* object;
        int index;  // compound child, or −1
        btVector3 point;
        float fraction;  // of the sweep
    };

    explicit TriggerSweep(std::function<bool(const btCollisionObject&)> accept)
        : accept_(std::move(accept)) {}
    const std::vector<Hit>& hits() const { return hits_; }

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normalInWorldSpace) override;

  private:
    std::function<bool(const btCollisionObject&)> accept_;
    std::vector<Hit> hits_;
};

}  // namespace pw
