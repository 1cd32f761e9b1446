#pragma once
// Private to the physics layer: the broad phase's test of which collision
// objects may touch at all (layers, static pairs, parts of one body).

#include "platform/physics/bullet.hpp"

namespace pw {

class PhysicsScene;

class PairFilter final : public btOverlapFilterCallback {
  public:
    explicit PairFilter(const PhysicsScene& scene) : scene_(scene) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;

  private:
    const PhysicsScene& scene_;
};

}  // namespace pw
