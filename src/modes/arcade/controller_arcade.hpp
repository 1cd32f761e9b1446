#pragma once
// The Arcade mode's controller, as the match controller and the rewarded
// video reach it: through `ControllerArcade::data`, empty outside an Arcade
// scene (and then calls are skipped).

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ControllerArcade : public pw::Component {
  public:
    static inline pw::Ref<ControllerArcade> data;

    // The level is lost: stop play, show the lose burst, fail the level 2 s later.
    virtual void levelfail() = 0;
};
