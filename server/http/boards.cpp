/*
 * Sorts board ids into reported, proven and unknown, by exact match or by the numbered arcade
 * pattern, and looks achievement ids up in a fixed list. Neither lookup changes any state.
 */
#include "server/http/boards.hpp"

#include <charconv>

#include "services/service_ids.hpp"

namespace pw::server {

namespace {

constexpr std::string_view kArcadePrefix = "pellwick_arcade_level_";
constexpr int kArcadeLevels = 20;

}  // namespace

BoardKind KindOfBoard(std::string_view id) {
    if (id == ServiceIds::leaderboard_top_player) return BoardKind::Reported;
    if (id == "pellwick_time_attack" || id == "pellwick_distance") return BoardKind::Proven;
    if (id.starts_with(kArcadePrefix)) {
        const std::string_view number = id.substr(kArcadePrefix.size());
        // Refusing a leading zero gives each level one spelling: "07" would otherwise parse as 7
        // and name level 7 a second way.
        if (number.empty() || number.front() == '0') return BoardKind::Unknown;
        int level = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), level);
        // from_chars stops at the first non-digit, so the end check turns away "5x"; "21" parses
        // but lies above kArcadeLevels.
        if (error == std::errc() && end == number.data() + number.size() && level >= 1 &&
            level <= kArcadeLevels)
            return BoardKind::Proven;
    }
    return BoardKind::Unknown;
}

bool IsKnownAchievement(std::string_view id) {
    for (const char* known :
         {ServiceIds::achievement_arcade_mode, ServiceIds::achievement_time_mode,
          ServiceIds::achievement_distance_mode, ServiceIds::achievement_1st_area,
          ServiceIds::achievement_2nd_area, ServiceIds::achievement_3rd_area,
          ServiceIds::achievement_stormy_weather})
        if (id == known) return true;
    return false;
}

}  // namespace pw::server
