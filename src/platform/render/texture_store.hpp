#pragma once
// Pictures the renderer can draw, by id. Whoever makes a picture (the font
// atlas of the interface, a generated sprite) adds it here; the GL renderer
// uploads a texture when its version changes, the null renderer ignores them.
// A world service: `world.Service<pw::TextureStore>()`.

#include <cstdint>
#include <vector>

#include "platform/render/image.hpp"

namespace pw {

// 0 is the built-in 1 x 1 white picture (plain coloured quads).
using TextureId = std::uint32_t;
inline constexpr TextureId kWhiteTexture = 0;

class TextureStore {
  public:
    TextureStore();

    TextureId Add(Image image);
    // Replaces the picture; ignored for an unknown id.
    void Update(TextureId id, Image image);
    // Null for an unknown id.
    const Image* Get(TextureId id) const;
    // Rises each time the picture changes (0 for an unknown id).
    std::uint64_t Version(TextureId id) const;
    std::size_t size() const { return entries_.size(); }

    // Whether every texel a bilinear sample anywhere in the texture
    // coordinates (u0, v0) to (u1, v1) reads is opaque white, so that part of
    // the picture can be drawn as a plain colour (a software rasteriser
    // spends more on a sampled texel than on anything else in a flat
    // panel). False for an unknown id or an empty picture. The answer is
    // kept per picture version and region.
    bool PlainWhite(TextureId id, float u0, float v0, float u1, float v1) const;

  private:
    struct Region {
        float u0, v0, u1, v1;
        bool white;
    };
    struct Entry {
        Image image;
        std::uint64_t version = 1;
        mutable std::vector<Region> checked;  // PlainWhite's answers for this version
    };
    std::vector<Entry> entries_;
};

}  // namespace pw
