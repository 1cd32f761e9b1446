#pragma once
// A desktop error box for a message the player must see before the game
// ends without opening its window. Nothing of SDL shows through this header.

#include <string>

namespace pw {

// Shows `text` under `title` and waits until the player closes the box.
// False when no box can be shown (no display): the caller has already
// printed the message on the terminal.
bool ShowErrorBox(const std::string& title, const std::string& text);

}  // namespace pw
