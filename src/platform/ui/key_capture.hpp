#pragma once
// Waits for the next key, pad button or trigger the player presses, for a
// panel that binds an action to it: a world service
// (`world.Service<pw::KeyCapture>()`).
//
// While it waits it looks at each frame's input at the start of the frame,
// before any scene object, and takes every key and pad button that went down
// (ClaimKey, ClaimPadButton), so nothing else acts on them: the keyboard
// focus does not move, Escape closes no panel. The first press becomes what
// it caught. Keys and buttons already held when it started waiting count
// only once let go, so a held key's repeats, or the press that asked for
// the wait, are not caught. The pointer is left alone.

#include <array>
#include <optional>

#include "platform/input/binding_rules.hpp"
#include "platform/input/input_event.hpp"

namespace pw {

class World;

class KeyCapture {
  public:
    explicit KeyCapture(World& world);

    // Waits from the next frame on, forgetting what was caught before.
    void Start();
    // Stops waiting; what was caught is dropped.
    void Stop();
    bool waiting() const { return waiting_; }
    // What was caught, once; then it waits no more.
    std::optional<BindingSource> Take();

  private:
    void Poll();

    World& world_;
    bool waiting_ = false;
    std::optional<BindingSource> caught_;
    std::array<bool, kKeyCount> heldKeys_{};
    std::array<bool, kPadButtonCount> heldButtons_{};
    std::array<bool, 2> heldTriggers_{};
};

}  // namespace pw
