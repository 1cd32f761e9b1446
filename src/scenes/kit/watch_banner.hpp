#pragma once
// The banner over a watched run: "WATCHING: NAME, SCORE" across the top of
// the screen, above the scene's own interface, never taking a press (the
// run's own pointer still pulls the sling behind it).

#include <string>

#include "platform/core/world.hpp"

namespace scenes {

inline constexpr const char* kWatchBannerName = "WatchBanner";

void AddWatchBanner(pw::World& world, const std::string& text);

}  // namespace scenes
