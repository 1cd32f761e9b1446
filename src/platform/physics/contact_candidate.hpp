#pragma once
// Private to the physics layer: one pair of colliders found touching in a step.

#include <cstdint>

#include "platform/physics/bullet.hpp"
#include "platform/physics/collider_record.hpp"

namespace pw {

struct ContactCandidate {
    std::uint64_t key = 0;        // the two serials, lower one in the high half
    ColliderRecord* a = nullptr;  // the collider with the lower serial
    ColliderRecord* b = nullptr;
    bool trigger = false;
    btVector3 point{0, 0, 0};  // where they touched, world space
    float fraction = 0.0f;     // when, as a fraction of the step (0: its start)

    static ContactCandidate Make(ColliderRecord* first, ColliderRecord* second, bool trigger,
                                 const btVector3& point, float fraction) {
        if (first->serial > second->serial) std::swap(first, second);
        ContactCandidate c;
        c.key = (std::uint64_t{first->serial} << 32) | second->serial;
        c.a = first;
        c.b = second;
        c.trigger = trigger;
        c.point = point;
        c.fraction = fraction;
        return c;
    }
};

}  // namespace pw
