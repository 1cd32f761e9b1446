#pragma once
// The keys' and the pad's part in moving the interface's focus: which
// actions of this frame are focus moves. Tab (Shift+Tab backwards) or the
// shoulder buttons walk the widgets in order, the arrows or the pad's D-pad
// go to the nearest widget that way, Return or the pad's A press the focused
// one. The bindings of the action layer say which key or button is which.

#include <vector>

#include "platform/input/action.hpp"
#include "platform/input/input_bindings.hpp"

namespace pw {

class Actions;
class Input;

// The focus actions (FocusNext ... Press) that went down this frame, in a
// fixed order: the walk, then the arrows, then the press.
std::vector<Action> FocusActionsThisFrame(const Actions& actions, const Input& input);

// Takes this frame's presses of the focus keys and pad buttons (the usual
// ones and those the focus actions are bound to now), so nothing under the
// focused panel acts on them too.
void ClaimFocusKeys(Input& input);
void ClaimFocusKeys(Input& input, const InputBindings& bindings);

}  // namespace pw
