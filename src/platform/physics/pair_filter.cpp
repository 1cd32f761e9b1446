/*
 * Forwards Bullet's broad-phase pair test to the scene's own rules. A proxy without a client
 * object is refused before it is dereferenced.
 */
#include "platform/physics/pair_filter.hpp"

#include "platform/physics/physics_scene.hpp"

namespace pw {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    return a && b && scene_.MayTouch(*a, *b);
}

}  // namespace pw
