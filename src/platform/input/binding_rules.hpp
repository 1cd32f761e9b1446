#pragma once
// What a player may bind an action to, and how the bindings read on screen.
//
// Actions are read in two places: in a match (pull, aim, view, pause, back)
// and in the menus (the focus moves, press, back, and pause, whose panel is
// a menu too). Two actions read in the same place may not share a key or a
// pad button, or one press would do both; Pause and Back may, since Back
// pauses in a match. Some keys and buttons are the game's own and are
// never bound: F11 (full screen), R in a match (restart), A in the menus
// (coins), Shift and Ctrl in the menus (Shift turns Tab back, Ctrl edits a
// name), and the pad's guide button (the system's).
//
// A rebind replaces what the action had on that device: a key replaces its
// keys, a pad button or a trigger its buttons and triggers.

#include <optional>
#include <string>

#include "platform/input/action.hpp"
#include "platform/input/input_bindings.hpp"

namespace pw {

// One thing an action can be bound to: a key, a pad button or a trigger.
struct BindingSource {
    enum class Kind { Key, PadButton, PadAxis };
    Kind kind = Kind::Key;
    pw::Key key = Key::Escape;
    pw::PadButton button = PadButton::A;
    pw::PadAxis axis = PadAxis::RightTrigger;

    static BindingSource OfKey(pw::Key k) { return {Kind::Key, k, {}, {}}; }
    static BindingSource OfButton(pw::PadButton b) { return {Kind::PadButton, {}, b, {}}; }
    static BindingSource OfAxis(pw::PadAxis a) { return {Kind::PadAxis, {}, {}, a}; }
    bool pad() const { return kind != Kind::Key; }
    bool operator==(const BindingSource& other) const;
};

// The action as the Controls panel names it ("Pull", "Aim up", "Menu press").
const char* ActionLabel(Action action);
// A key, a pad button or a trigger as printed on screen ("SPACE", "ENTER",
// "A", "RB", "D-PAD UP", "RT").
std::string SourceLabel(const BindingSource& source);
// All of an action's keys, or all of its pad buttons and triggers, joined
// with " / "; "-" when it has none. The backward walk of the menus, which
// has no key of its own by default, reads "SHIFT+" and the forward walk's
// key.
std::string KeysLabel(const InputBindings& bindings, Action action);
std::string PadLabel(const InputBindings& bindings, Action action);

// Whether both actions are read in the same place (a match, the menus).
bool SharesPlace(Action a, Action b);
// Why `source` can never be bound to `action` ("R restarts the level");
// empty when it may.
std::string ReservedFor(Action action, const BindingSource& source);
// The other action that `source` is bound to already and that is read where
// `action` is; none when there is no such clash.
std::optional<Action> ClashingAction(const InputBindings& bindings, Action action,
                                     const BindingSource& source);

struct RebindOutcome {
    bool done = false;
    // Why it was refused, for the player: "SPACE is bound to Pull".
    std::string refusal;
};
// Binds `source` to `action` in place of what it had on that device, unless
// it is reserved or clashes; then `bindings` stays as it was.
RebindOutcome Rebind(InputBindings& bindings, Action action, const BindingSource& source);

}  // namespace pw
