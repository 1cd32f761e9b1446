#pragma once
// Text that comes from outside the game (the player's name, texts of the
// sharing and services layers) made safe to store and show: control
// characters removed, length capped.

#include <cstddef>
#include <string>
#include <string_view>

namespace frontend {

// The most characters a player name keeps.
inline constexpr std::size_t kPlayerNameMaxLength = 16;
// The most characters a shared or service text keeps.
inline constexpr std::size_t kOutsideTextMaxLength = 512;

// `text` without control characters (C0, DEL, C1, line and paragraph
// separators), cut to its first `maxCharacters` code points. Malformed
// UTF-8 bytes become U+FFFD, so the result is always valid UTF-8.
std::string CleanOutsideText(std::string_view text, std::size_t maxCharacters);

inline std::string CleanPlayerName(std::string_view name) {
    return CleanOutsideText(name, kPlayerNameMaxLength);
}

}  // namespace frontend
