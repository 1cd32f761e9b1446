#include "platform/render/texture_store.hpp"

#include <algorithm>
#include <cmath>

namespace pw {

TextureStore::TextureStore() {
    Image white(1, 1);
    white.rgba = {255, 255, 255, 255};
    entries_.push_back({std::move(white), 1, {}});
}

TextureId TextureStore::Add(Image image) {
    entries_.push_back({std::move(image), 1, {}});
    return static_cast<TextureId>(entries_.size() - 1);
}

void TextureStore::Update(TextureId id, Image image) {
    if (id >= entries_.size()) return;
    entries_[id].image = std::move(image);
    entries_[id].checked.clear();
    ++entries_[id].version;
}

const Image* TextureStore::Get(TextureId id) const {
    return id < entries_.size() ? &entries_[id].image : nullptr;
}

std::uint64_t TextureStore::Version(TextureId id) const {
    return id < entries_.size() ? entries_[id].version : 0;
}

namespace {

// The texels [first, last] a linear filter reads for coordinates a to b
// along a side of `size` texels, clamped to the edge.
void TexelSpan(float a, float b, int size, int& first, int& last) {
    // Clamped before the conversion: a coordinate far outside stays in range.
    const auto texel = [size](float t) {
        const float x = std::floor(t * static_cast<float>(size) - 0.5f);
        return static_cast<int>(std::clamp(x, -1.0f, static_cast<float>(size)));
    };
    first = std::clamp(texel(std::min(a, b)), 0, size - 1);
    last = std::clamp(texel(std::max(a, b)) + 1, 0, size - 1);
}

}  // namespace

bool TextureStore::PlainWhite(TextureId id, float u0, float v0, float u1, float v1) const {
    if (id >= entries_.size()) return false;
    const Entry& entry = entries_[id];
    for (const Region& r : entry.checked) {
        if (r.u0 == u0 && r.v0 == v0 && r.u1 == u1 && r.v1 == v1) return r.white;
    }
    const Image& image = entry.image;
    bool white = !image.empty() && std::isfinite(u0) && std::isfinite(v0) && std::isfinite(u1) &&
                 std::isfinite(v1) &&
                 image.rgba.size() == static_cast<std::size_t>(image.width) *
                                          static_cast<std::size_t>(image.height) * 4;
    if (white) {
        int x0, x1, y0, y1;
        TexelSpan(u0, u1, image.width, x0, x1);
        TexelSpan(v0, v1, image.height, y0, y1);
        for (int y = y0; white && y <= y1; ++y) {
            const std::uint8_t* p =
                &image.rgba[(static_cast<std::size_t>(y) * image.width + x0) * 4];
            white = std::all_of(p, p + static_cast<std::size_t>(x1 - x0 + 1) * 4,
                                [](std::uint8_t b) { return b == 255; });
        }
    }
    // A few regions a picture at most (the middle of a sliced panel); a
    // caller that asks for ever new ones only costs the check.
    if (entry.checked.size() < 16) entry.checked.push_back({u0, v0, u1, v1, white});
    return white;
}

}  // namespace pw
