#pragma once
// The screen the game is shown on, in pixels: the window's drawable size, or
// the size a headless run pretends to have (1920 x 1080 unless the runner
// sets another). A world service: `world.Service<pw::Screen>()`.

namespace pw {

struct Screen {
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    int width = kDefaultWidth;
    int height = kDefaultHeight;
    // Drawable pixels per window point (2 on a high-DPI display).
    float pixelRatio = 1.0f;
    bool fullScreen = false;

    float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace pw
