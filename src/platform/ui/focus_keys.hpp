#pragma once
// The keyboard's part in moving the interface's focus: which keys of this
// frame ask for which focus actions. Tab (Shift+Tab backwards) walks the
// widgets in order, the arrows go to the nearest widget that way, Return
// presses the focused one. The one place keys become focus moves: the
// action layer's bindings take its place.

#include <vector>

#include "platform/input/action.hpp"

namespace pw {

class Input;

// The focus actions (FocusNext ... Press) the keys that went down this
// frame ask for, in a fixed order: the walk, then the arrows, then the press.
std::vector<Action> FocusActionsFromKeys(const Input& input);

// Takes this frame's presses of those keys, so nothing under the focused
// panel acts on them too.
void ClaimFocusKeys(Input& input);

}  // namespace pw
