#pragma once
// What the player asks for, whatever device asked: the game reads actions,
// never keys or buttons. The bindings table (input_bindings.hpp) says which
// keys and pad buttons raise each action; the action layer (actions.hpp)
// turns the devices' events into the actions' state every frame.

#include <cstddef>
#include <optional>
#include <string_view>

namespace pw {

enum class Action {
    // In a match.
    Pull,      // held: the sling is drawn; released: the stone is thrown
    AimUp,     // held during a pull: the pull's offset moves up
    AimDown,   //   ... down
    AimLeft,   //   ... left
    AimRight,  //   ... right
    View,      // switch between the first-person and the side view
    Pause,     // pause or resume play
    // Everywhere.
    Back,  // close the top panel (in a match: as Pause)
    // Moving through an interface without a pointer.
    FocusNext,  // the next focusable widget in layout order
    FocusPrev,  // the previous one
    FocusUp,
    FocusDown,
    FocusLeft,
    FocusRight,
    Press,  // press the focused widget
};
inline constexpr std::size_t kActionCount = 15;

// The action's stable name ("pull", "aim_up", ..., "focus_next", "press"),
// used by log lines and a bindings file; "unknown" outside the enum.
const char* ActionName(Action action);
std::optional<Action> ActionFromName(std::string_view name);

}  // namespace pw
