#pragma once
// Which keys and pad buttons raise each action, and how a pull made with
// keys or a stick turns into a drag. DefaultBindings() is the one place the
// defaults live; a bindings file read later only has to replace entries of
// this table.

#include <array>
#include <vector>

#include "platform/input/action.hpp"
#include "platform/input/input_event.hpp"

namespace pw {

struct ActionBinding {
    std::vector<Key> keys;
    std::vector<PadButton> buttons;
    // Axes that act as a button when pressed past the Input's threshold
    // (the triggers).
    std::vector<PadAxis> axes;

    bool operator==(const ActionBinding&) const = default;
};

// A pull without a pointer is a drag from a fixed origin: keys move its
// offset at a steady rate, the left stick's deflection sets it outright.
struct DragTuning {
    ViewportPoint origin{0.5f, 0.5f};
    // Viewport fractions per second that a held arrow key moves the offset.
    float keyRate = 0.35f;
    // The offset at full deflection of the stick, in viewport fractions.
    float stickReach = 0.35f;
    // Deflections shorter than this read as none; beyond it the deflection
    // is rescaled so that the reach still starts at zero.
    float stickDeadZone = 0.15f;
    // The offset never goes further than this from the origin on either
    // axis, so a key-held pull stays well inside the screen (where the
    // drag's rules still count it as on screen).
    float maxOffset = 0.45f;

    bool operator==(const DragTuning&) const = default;
};

struct InputBindings {
    std::array<ActionBinding, kActionCount> actions;
    DragTuning drag;

    const ActionBinding& operator[](Action action) const;
    ActionBinding& operator[](Action action);
    bool operator==(const InputBindings&) const = default;
};

InputBindings DefaultBindings();

}  // namespace pw
