#pragma once
// Identifiers of the game's leaderboard and achievements at the
// game-services provider.

class ServiceIds {
  public:
    static constexpr const char* leaderboard_top_player = "pellwick_leaderboard_top_player";
    static constexpr const char* achievement_arcade_mode = "pellwick_achievement_arcade_mode";
    static constexpr const char* achievement_time_mode = "pellwick_achievement_time_mode";
    static constexpr const char* achievement_distance_mode = "pellwick_achievement_distance_mode";
    static constexpr const char* achievement_1st_area = "pellwick_achievement_1st_area";
    static constexpr const char* achievement_2nd_area = "pellwick_achievement_2nd_area";
    static constexpr const char* achievement_3rd_area = "pellwick_achievement_3rd_area";
    static constexpr const char* achievement_stormy_weather = "pellwick_achievement_stormy_weather";

    // The boards the server proves by replaying each run: one per Arcade
    // level (the prefix and the level's number, 1..20), Time Attack and
    // Distance.
    static constexpr const char* leaderboard_arcade_level_prefix = "pellwick_arcade_level_";
    static constexpr const char* leaderboard_time_attack = "pellwick_time_attack";
    static constexpr const char* leaderboard_distance = "pellwick_distance";
};
