/*
 * Builds the default table of keys, pad buttons and triggers for the actions, and gives access to
 * a table's entries by action.
 */
#include "platform/input/input_bindings.hpp"

namespace pw {

// The modulo keeps the index inside the array: a value outside the enum reaches some action's
// entry, not memory past the end.
const ActionBinding& InputBindings::operator[](Action action) const {
    return actions[static_cast<std::size_t>(action) % kActionCount];
}

ActionBinding& InputBindings::operator[](Action action) {
    return actions[static_cast<std::size_t>(action) % kActionCount];
}

InputBindings DefaultBindings() {
    // The drag tuning is not set here and keeps the initial values from its struct.
    InputBindings b;
    b[Action::Pull] = {{Key::Space}, {PadButton::A}, {PadAxis::RightTrigger}};
    b[Action::AimUp] = {{Key::Up}, {}, {}};
    b[Action::AimDown] = {{Key::Down}, {}, {}};
    b[Action::AimLeft] = {{Key::Left}, {}, {}};
    b[Action::AimRight] = {{Key::Right}, {}, {}};
    b[Action::View] = {{Key::V}, {PadButton::Y}, {}};
    b[Action::Pause] = {{Key::Escape}, {PadButton::Start}, {}};
    b[Action::Back] = {{Key::Escape}, {PadButton::B}, {}};
    b[Action::FocusNext] = {{Key::Tab}, {PadButton::RightShoulder}, {}};
    // Shift+Tab needs a modifier, which this table does not hold.
    b[Action::FocusPrev] = {{}, {PadButton::LeftShoulder}, {}};
    // The arrow keys also aim, which is no clash because aiming is read only in a match.
    b[Action::FocusUp] = {{Key::Up}, {PadButton::DpadUp}, {}};
    b[Action::FocusDown] = {{Key::Down}, {PadButton::DpadDown}, {}};
    b[Action::FocusLeft] = {{Key::Left}, {PadButton::DpadLeft}, {}};
    b[Action::FocusRight] = {{Key::Right}, {PadButton::DpadRight}, {}};
    b[Action::Press] = {{Key::Return}, {PadButton::A}, {}};
    return b;
}

}  // namespace pw
