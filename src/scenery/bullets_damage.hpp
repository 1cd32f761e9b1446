#pragma once
// `BulletsDamage`: marks a collider as damage-carrying. A breakable object
// it knocks into loses `Damage` hit points instead of judging the knock's
// speed.

#include "platform/core/component.hpp"

class BulletsDamage : public pw::Component {
  public:
    int Damage = 10;
};
