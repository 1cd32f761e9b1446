#pragma once
// The action layer: what the player asks for this frame, read through the
// bindings from the Input's keys, pad buttons and triggers. The game reads
// this, never the devices (the pointer's drag is the one exception: a
// press's point is where it lands).
//
// Edges are read live from the Input, so a key an overlay claims is claimed
// for its actions too. An action went down when one of its sources went down
// this frame, went up when one went up and none is held any more, and was
// lost when what held it went away (a pad unplugged) with no release.
//
// A pull without a pointer is a drag: DragPoint() is a fixed origin plus an
// offset that the aim keys move at a steady rate while Pull is held (it
// starts from zero at each Pull) and the left stick's deflection sets.
// BeginFrame, once a frame after the frame's events, moves the offset.
//
// With the pull as a toggle, one press of Pull starts a pull and the next
// throws it, for players who cannot hold a button: whoever runs the pull
// says each frame whether one is under way (SetPullUnderWay), and while one
// is, a press of Pull reads as its release (WentUp) and Pull reads as held
// in between. A pull nobody reports for a frame (its scene went away) is
// over.

#include "platform/input/action.hpp"
#include "platform/input/input.hpp"
#include "platform/input/input_bindings.hpp"

namespace pw {

class Actions {
  public:
    explicit Actions(const Input& input) : input_(input), bindings_(DefaultBindings()) {}

    // After the frame's events: `unscaledSeconds` is the frame's length.
    void BeginFrame(float unscaledSeconds);

    bool WentDown(Action action) const;
    bool WentUp(Action action) const;
    bool Held(Action action) const;
    bool Lost(Action action) const;

    // The drag a pull by keys or stick stands for, in viewport fractions.
    ViewportPoint DragOrigin() const { return bindings_.drag.origin; }
    ViewportPoint DragPoint() const;
    // The stick's deflection after the dead zone, each axis in -1..1.
    ViewportPoint StickDeflection() const;

    // This frame a game controller was connected or went away.
    bool PadAdded() const { return input_.PadArrived(); }
    bool PadRemoved() const { return input_.PadWentAway(); }
    bool PadConnected() const { return input_.PadConnected(); }

    const InputBindings& bindings() const { return bindings_; }
    void SetBindings(InputBindings bindings) { bindings_ = std::move(bindings); }

    void SetTogglePull(bool on) { togglePull_ = on; }
    bool togglePull() const { return togglePull_; }
    void SetPullUnderWay(bool on) {
        pullUnderWay_ = on;
        pullReported_ = true;
    }
    // The stick's reach as a share of the tuning's (the player's stick
    // sensitivity).
    void SetStickScale(float scale) { stickScale_ = scale; }
    float stickScale() const { return stickScale_; }

  private:
    // What the action's keys, buttons and triggers do, toggle or not.
    bool SourcesWentDown(Action action) const;
    bool SourcesWentUp(Action action) const;
    bool SourcesHeld(Action action) const;
    bool SourcesLost(Action action) const;
    bool Toggled(Action action) const { return togglePull_ && action == Action::Pull; }

    const Input& input_;
    InputBindings bindings_;
    ViewportPoint keyOffset_;
    bool togglePull_ = false;
    bool pullUnderWay_ = false;
    bool pullReported_ = false;
    float stickScale_ = 1.0f;
};

}  // namespace pw
