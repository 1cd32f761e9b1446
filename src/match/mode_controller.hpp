#pragma once
// The mode controller of a game scene, as the match controller sees it.
// Each game scene carries exactly one mode controller (Arcade, Time Attack
// or Distance) on the "GameController" object; the match controller's
// start-up message reaches it there by name ("ShowPanelStart"), and the
// revive clock reaches it through `current` when the level is lost.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ModeController : public pw::Component {
  public:
    // The mode controller of the current scene; empty in a scene without one.
    static inline pw::Ref<ModeController> current;

    // Shows the mode's start panel, or starts play at once.
    virtual void ShowPanelStart() = 0;
    // The level is lost: the revive offer ran out or was declined. Only the
    // Arcade mode has levels to lose; the others ignore it.
    virtual void levelfail() {}

  protected:
    ModeController() {
        Expose("ShowPanelStart", [this] { ShowPanelStart(); });
    }
    void OnCreate() override { current = self<ModeController>(); }
};
