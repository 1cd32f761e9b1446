#pragma once
// The front end's limits for text that comes from outside the game; the
// cleaning itself is platform/ui's, shared with the services layer.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/outside_text.hpp"

namespace frontend {

// The most characters a player name keeps.
inline constexpr std::size_t kPlayerNameMaxLength = 16;
// The most characters a shared or service text keeps.
inline constexpr std::size_t kOutsideTextMaxLength = 512;

using pw::CleanOutsideText;

inline std::string CleanPlayerName(std::string_view name) {
    return CleanOutsideText(name, kPlayerNameMaxLength);
}

}  // namespace frontend
