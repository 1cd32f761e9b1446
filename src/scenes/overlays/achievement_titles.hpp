#pragma once
// The readable names the local provider's screens give the game's
// leaderboard and achievements, in the order the achievements screen
// lists them.

#include <array>
#include <string>
#include <string_view>

#include "services/service_ids.hpp"

namespace scenes {

struct ServiceTitle {
    const char* id;
    const char* title;
};

inline constexpr std::array<ServiceTitle, 7> kAchievementTitles{{
    {ServiceIds::achievement_arcade_mode, "Arcade mode"},
    {ServiceIds::achievement_time_mode, "Time Attack mode"},
    {ServiceIds::achievement_distance_mode, "Distance mode"},
    {ServiceIds::achievement_1st_area, "First area"},
    {ServiceIds::achievement_2nd_area, "Second area"},
    {ServiceIds::achievement_3rd_area, "Third area"},
    {ServiceIds::achievement_stormy_weather, "Stormy weather"},
}};

// The leaderboard's title, or the identifier itself for one the game does
// not know.
inline std::string LeaderboardTitle(std::string_view id) {
    if (id == ServiceIds::leaderboard_top_player) return "Top player";
    return std::string(id);
}

}  // namespace scenes
