#pragma once
// Text that comes from outside the game (the player's name, the provider's
// user name, texts of the sharing and services layers) made safe to store
// and show: control characters removed, length capped. The one cleaner of
// such text, whichever layer takes it in.

#include <cstddef>
#include <string>
#include <string_view>

namespace pw {

// `text` without control characters (C0, DEL, C1, line and paragraph
// separators), cut to its first `maxCharacters` code points. Malformed
// UTF-8 bytes become U+FFFD, so the result is always valid UTF-8.
std::string CleanOutsideText(std::string_view text, std::size_t maxCharacters);

}  // namespace pw
