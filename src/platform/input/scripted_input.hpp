#pragma once
// Plays a list of timed events (a parsed replay file) into an Input.
//
// A press by widget name (`press NAME`) is played as a tap at the widget's
// centre: the pointer goes down there in the frame the press is due and up
// at the same point in the next frame. Down and up in separate frames are a
// player's quickest tap: the interface gives the press to the widget under
// the point and the release, over that same widget, clicks a Button; the
// game sees the pointer go down over the interface a frame before it is
// released, as with a finger. The press owns those two frames: later events
// in the frame of its down, and everything in the frame of its up, wait for
// the frame after, so no other pointer event can move the tap off its widget.
//
// Where the widget is comes from a resolver the runner installs (the
// interface layer knows rectangles, canvases and what is on top; the input
// layer below it does not). A press that cannot be resolved (no resolver, an
// unknown name, a widget hidden or covered) is one warning line and nothing
// else.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.hpp"
#include "platform/input/input_event.hpp"

namespace pw {

class ScriptedInput {
  public:
    // The viewport point a tap on the widget named `name` lands on, or empty
    // with the reason in `problem` ("no active object of that name").
    using PressResolver =
        std::function<std::optional<ViewportPoint>(std::string_view name, std::string& problem)>;

    ScriptedInput() = default;
    explicit ScriptedInput(std::vector<InputEvent> events);

    void SetPressResolver(PressResolver resolver) { resolver_ = std::move(resolver); }

    // Applies, in list order, every event not yet applied whose time is at
    // or before the frame's start time. The comparison allows 1e-9 s, so an
    // event at 0.1 plays in the frame whose start was summed as 5 x 0.02.
    // Stops at the first later event, so a list out of time order never
    // plays an event before one listed ahead of it. A press's pointer down
    // carries the press's time, its release the start of the frame it is
    // applied in (what a recording then writes).
    void Feed(double frameStartTime, Input& input);

    // Every event has been applied, and no press is waiting for its release.
    bool Finished() const { return next_ == events_.size() && !pendingRelease_; }

  private:
    // Applies the down of a press; false (with a warning) when it cannot be
    // resolved.
    bool StartPress(const InputEvent& press, Input& input);

    std::vector<InputEvent> events_;
    std::size_t next_ = 0;
    PressResolver resolver_;
    std::optional<InputEvent> pendingRelease_;
};

}  // namespace pw
