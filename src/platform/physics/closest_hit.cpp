#include "platform/physics/closest_hit.hpp"

namespace pw {

bool ClosestHit::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != nullptr && accept_(*object);
}

btScalar ClosestHit::addSingleResult(btCollisionWorld::LocalRayResult& result,
                                     bool normalInWorldSpace) {
    // Called only for hits nearer than the nearest so far.
    index_ = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
}

}  // namespace pw
