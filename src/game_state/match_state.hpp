#pragma once
// The state of the match as the slingshot, the camera and the sound see it:
// whether play is on and which view is showing. The match controller is the
// one that keeps it (`GameController` is a `MatchState`); this view sits
// below them so they need not know the match controller itself.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class MatchState : public pw::Component {
  public:
    // The match of the current scene; empty in a scene without one.
    static inline pw::Ref<MatchState> current;

    bool isPlaying = false;
    bool fpvMode = false;  // written only by the camera when the view changes

  protected:
    MatchState() = default;
};
