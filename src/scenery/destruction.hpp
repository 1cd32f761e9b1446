#pragma once
// `destruction`: the breakable-object component of the "Pickup" objects
// (bottles, watermelons, TV sets, plates). A projectile that touches one
// calls `Crushing()`, which breaks it at once; the object then stops being a
// "Pickup", so it never breaks twice.

#include "platform/core/component.hpp"

class destruction : public pw::Component {
public:
    virtual void Crushing() = 0;
};
