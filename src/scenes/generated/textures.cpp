/*
 * Builds each picture as a signed distance per pixel, turned into the alpha of a white 64 by 64
 * image. TextureOf looks for the picture's id in the world first, and draws and stores it only on
 * a miss. The ids are kept in the same world as the texture store that issued them, so two worlds
 * do not share them.
 */
#include "scenes/generated/textures.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/image.hpp"

namespace scenes {
namespace {

constexpr int kSize = 64;

// The ids already made in this world.
struct MadeTextures {
    std::map<Picture, pw::TextureId> ids;
};

// Coverage of a pixel by a shape given as a signed distance (pixels,
// negative inside), with a one-pixel soft edge.
std::uint8_t Coverage(float distance) {
    // An edge running exactly through the pixel's centre gives 0.5, stored as 128; half a pixel
    // further in is opaque, half a pixel out is clear.
    const float c = std::clamp(0.5f - distance, 0.0f, 1.0f);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

pw::Image Draw(Picture picture) {
    pw::Image image(kSize, kSize);
    // 31.5, the point between the two middle pixels, so the shapes come out symmetric.
    const float c = (kSize - 1) / 2.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = x - c, dy = y - c;
            const float r = std::sqrt(dx * dx + dy * dy);
            float distance = 0.0f;
            switch (picture) {
                case Picture::Dot:
                    distance = r - 28.0f;
                    break;
                case Picture::Ring:
                    distance = std::abs(r - 24.0f) - 5.0f;
                    break;
                case Picture::Crosshair: {
                    // The ring covers radii 19 to 25. The bars are 4 pixels wide and cut to radii
                    // 9 to 31, which leaves the middle open; max intersects two shapes and min
                    // joins them.
                    const float ring = std::abs(r - 22.0f) - 3.0f;
                    const float bars = std::min(std::abs(dx), std::abs(dy)) - 2.0f;
                    const float barsClipped = std::max(bars, std::abs(r - 20.0f) - 11.0f);
                    distance = std::min(ring, barsClipped);
                    break;
                }
                case Picture::Raindrop:
                    distance = std::abs(dx) - 3.0f;
                    break;
                case Picture::Heart: {
                    // A square standing on its corner, with a half disc on
                    // each of its upper sides; rows run downwards, so the
                    // tip points down.
                    constexpr float kSide = 34.0f;
                    const float half = kSide / 2, diagonal = kSide / std::sqrt(2.0f);
                    // Moving the heart down 4 pixels balances it: it reaches about 25 pixels above
                    // the centre and 28 below.
                    const float cy = dy - 4.0f;
                    const float u = (dx + cy) / std::sqrt(2.0f), v = (cy - dx) / std::sqrt(2.0f);
                    const float qx = std::abs(u) - half, qy = std::abs(v) - half;
                    const float square = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                                         std::min(std::max(qx, qy), 0.0f);
                    const float lobeY = -diagonal / 2, lobeX = diagonal / 2;
                    const float left = std::hypot(dx + lobeX, cy - lobeY) - half;
                    const float right = std::hypot(dx - lobeX, cy - lobeY) - half;
                    distance = std::min({square, left, right});
                    break;
                }
                case Picture::RoundedBox: {
                    // A box filling the picture with corners of a quarter of its width.
                    const float radius = kSize * kRoundedBoxBorder;
                    // Distance is taken to an inner box shrunk by the radius, so the outline
                    // curves only where both qx and qy are positive, in the corners.
                    const float qx = std::max(std::abs(dx) - (c - radius), 0.0f);
                    const float qy = std::max(std::abs(dy) - (c - radius), 0.0f);
                    distance = std::sqrt(qx * qx + qy * qy) - radius + 0.5f;
                    break;
                }
            }
            std::uint8_t* p = image.pixel(x, y);
            // Colour stays white even where the pixel is clear, so blending between neighbouring
            // pixels cannot darken the soft edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = Coverage(distance);
        }
    }
    return image;
}

}  // namespace

pw::TextureId TextureOf(pw::World& world, Picture picture) {
    MadeTextures& made = world.Service<MadeTextures>();
    if (auto it = made.ids.find(picture); it != made.ids.end()) return it->second;
    const pw::TextureId id = world.Service<pw::TextureStore>().Add(Draw(picture));
    made.ids.emplace(picture, id);
    return id;
}

}  // namespace scenes
