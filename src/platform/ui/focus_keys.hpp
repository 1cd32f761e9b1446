#pragma once
// The keyboard's part in moving the interface's focus: which keys of this
// frame ask for which focus moves. Tab (Shift+Tab backwards) walks the
// widgets in order, the arrows go to the nearest widget that way, Return
// presses the focused one.

#include <vector>

namespace pw {

class Input;

enum class FocusMove { Next, Previous, Up, Down, Left, Right, Press };

// The moves the keys that went down this frame ask for, in a fixed order
// (the walk, then the arrows, then the press).
std::vector<FocusMove> FocusMovesFromKeys(const Input& input);

// Takes this frame's presses of those keys, so nothing under the focused
// panel acts on them too.
void ClaimFocusKeys(Input& input);

}  // namespace pw
