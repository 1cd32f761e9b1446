#include "platform/physics/trigger_sweep.hpp"

namespace pw {

bool TriggerSweep::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != nullptr && accept_(*object);
}

btScalar TriggerSweep::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool) {
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    hits_.push_back({result.m_hitCollisionObject, index, result.m_hitPointLocal,
                     static_cast<float>(result.m_hitFraction)});
    // Leaving the limit where it is keeps the later hits coming.
    return m_closestHitFraction;
}

}  // namespace pw
