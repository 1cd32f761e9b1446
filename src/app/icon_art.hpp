#pragma once
// The game's desktop icon, drawn in code: a slingshot with a stone in its
// pouch against a daylight sky over grass, on a rounded square. The build
// writes it at 256 x 256 (`pellwick-icon`) and installs it; nothing is
// downloaded or kept as a binary file.

#include "platform/render/image.hpp"

namespace app {

constexpr int kIconSize = 256;

// The icon at `size` x `size` pixels, transparent outside its rounded square.
pw::Image DrawIcon(int size = kIconSize);

}  // namespace app
