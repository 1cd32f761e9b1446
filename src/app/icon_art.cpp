#include "app/icon_art.hpp"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

// Shapes are worked out in icon units: 0..1 across, y down.
struct Rgba {
    float r, g, b, a;
};

constexpr Rgba kSkyTop{0.33f, 0.62f, 0.93f, 1};
constexpr Rgba kSkyLow{0.72f, 0.88f, 0.98f, 1};
constexpr Rgba kGrass{0.36f, 0.70f, 0.30f, 1};
constexpr Rgba kWood{0.55f, 0.33f, 0.16f, 1};
constexpr Rgba kBand{0.85f, 0.20f, 0.18f, 1};
constexpr Rgba kPouch{0.35f, 0.22f, 0.12f, 1};
constexpr Rgba kStone{0.62f, 0.63f, 0.66f, 1};
constexpr float kCornerRadius = 0.18f;
constexpr float kHorizon = 0.72f;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Distance to a rounded box centred at (cx, cy), negative inside.
float RoundedBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Distance to the segment (ax, ay)-(bx, by) less a half width.
float Stroke(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = Clamp01((px * dx + py * dy) / (dx * dx + dy * dy));
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

float Disc(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Paints `c` over `dst` where the distance is below 0, with a pixel of
// smoothing at the edge.
void Over(Rgba& dst, const Rgba& c, float distance, float pixel) {
    const float a = Clamp01(0.5f - distance / pixel) * c.a;
    dst.r = dst.r * (1 - a) + c.r * a;
    dst.g = dst.g * (1 - a) + c.g * a;
    dst.b = dst.b * (1 - a) + c.b * a;
    dst.a = dst.a * (1 - a) + a;
}

Rgba Shade(Rgba c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

}  // namespace

pw::Image DrawIcon(int size) {
    pw::Image image(size, size);
    const float pixel = 1.0f / static_cast<float>(size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            const float x = (px + 0.5f) * pixel, y = (py + 0.5f) * pixel;
            // The backdrop: sky fading to haze, then grass, cut to the tile.
            const float t = Clamp01(y / kHorizon);
            Rgba back{kSkyTop.r + (kSkyLow.r - kSkyTop.r) * t,
                      kSkyTop.g + (kSkyLow.g - kSkyTop.g) * t,
                      kSkyTop.b + (kSkyLow.b - kSkyTop.b) * t, 1};
            if (y > kHorizon) back = Shade(kGrass, 1.0f - 0.3f * (y - kHorizon));
            Rgba c{0, 0, 0, 0};
            Over(c, back, RoundedBox(x, y, 0.5f, 0.5f, 0.48f, 0.48f, kCornerRadius), pixel);

            // The slingshot: a handle and two arms, with a darker side.
            const float wood = std::min({Stroke(x, y, 0.50f, 0.90f, 0.50f, 0.58f, 0.055f),
                                         Stroke(x, y, 0.50f, 0.60f, 0.30f, 0.30f, 0.045f),
                                         Stroke(x, y, 0.50f, 0.60f, 0.70f, 0.30f, 0.045f)});
            Over(c, Shade(kWood, 0.75f), wood - 0.01f, pixel);
            Over(c, kWood, wood + 0.012f, pixel);
            // The bands from the arm tips to the pouch, pulled towards the viewer.
            const float bands = std::min(Stroke(x, y, 0.30f, 0.29f, 0.50f, 0.47f, 0.016f),
                                         Stroke(x, y, 0.70f, 0.29f, 0.50f, 0.47f, 0.016f));
            Over(c, kBand, bands, pixel);
            // The pouch and the stone in it, with a highlight.
            Over(c, kPouch, RoundedBox(x, y, 0.50f, 0.49f, 0.10f, 0.045f, 0.04f), pixel);
            Over(c, Shade(kStone, 0.8f), Disc(x, y, 0.50f, 0.43f, 0.085f), pixel);
            Over(c, kStone, Disc(x, y, 0.49f, 0.42f, 0.07f), pixel);
            Over(c, {1, 1, 1, 0.6f}, Disc(x, y, 0.47f, 0.40f, 0.022f), pixel);

            std::uint8_t* out = image.pixel(px, py);
            // Straight (not premultiplied) alpha.
            const float inv = c.a > 0 ? 1.0f / c.a : 0.0f;
            out[0] = static_cast<std::uint8_t>(std::lround(Clamp01(c.r * inv) * 255));
            out[1] = static_cast<std::uint8_t>(std::lround(Clamp01(c.g * inv) * 255));
            out[2] = static_cast<std::uint8_t>(std::lround(Clamp01(c.b * inv) * 255));
            out[3] = static_cast<std::uint8_t>(std::lround(Clamp01(c.a) * 255));
        }
    }
    return image;
}

}  // namespace app
