/*
 * Packs glyph coverage into one white picture and remembers where each glyph lies. Add looks for
 * the key first, then asks Place for room, growing the picture while there is none and emptying it
 * once it can grow no further. Growth keeps pixel places but changes texture coordinates, while
 * emptying discards both, so only emptying raises the generation. Pointers handed out by Find and
 * Add point into the glyph map and hold until it is emptied.
 */
#include "platform/ui/font_atlas.hpp"

#include <algorithm>
#include <cstring>

namespace pw {

namespace {

// Empty pixels around each glyph so filtering never picks up a neighbour.
constexpr int kPadding = 1;
// A glyph goes on an existing shelf only if the shelf is not much taller
// than it, so small glyphs do not waste tall shelves.
constexpr float kShelfSlack = 1.4f;

Image BlankPicture(int width, int height) {
    Image picture(width, height);
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = picture.rgba[i + 1] = picture.rgba[i + 2] = 255;
    }
    return picture;
}

}  // namespace

FontAtlas::FontAtlas(int initialSize, int maxSize)
    : initialSize_(std::max(16, initialSize)), maxSize_(std::max(initialSize_, maxSize)) {
    image_ = BlankPicture(initialSize_, initialSize_);
}

const FontAtlas::Glyph* FontAtlas::Find(const Key& key) const {
    auto it = glyphs_.find(key);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// Takes the first shelf that suits, else opens a new one below the last. For height 22 a shelf of
// 32 will do but one of 33 will not, as 22 * 1.4 + 2 is 32.8.
bool FontAtlas::Place(int width, int height, int& x, int& y) {
    for (Shelf& shelf : shelves_) {
        if (height <= shelf.height && shelf.height <= height * kShelfSlack + 2 &&
            shelf.used + width <= image_.width) {
            x = shelf.used;
            y = shelf.y;
            shelf.used += width;
            return true;
        }
    }
    if (nextShelfY_ + height > image_.height || width > image_.width) return false;
    shelves_.push_back({nextShelfY_, height, width});
    x = 0;
    y = nextShelfY_;
    nextShelfY_ += height;
    return true;
}

bool FontAtlas::Grow() {
    if (image_.width >= maxSize_) return false;
    const int size = std::min(maxSize_, image_.width * 2);
    Image bigger = BlankPicture(size, size);
    // Old rows keep their place at the top left, so stored glyphs and shelves stay true and the
    // shelves gain room on their right.
    for (int row = 0; row < image_.height; ++row) {
        std::memcpy(bigger.pixel(0, row), image_.pixel(0, row),
                    static_cast<std::size_t>(image_.width) * 4);
    }
    image_ = std::move(bigger);
    ++revision_;
    dirty_ = true;
    return true;
}

void FontAtlas::Empty() {
    image_ = BlankPicture(initialSize_, initialSize_);
    shelves_.clear();
    nextShelfY_ = 0;
    glyphs_.clear();
    ++generation_;
    ++revision_;
    dirty_ = true;
}

const FontAtlas::Glyph* FontAtlas::Add(const Key& key, const FontFace::Bitmap& bitmap) {
    if (const Glyph* known = Find(key)) return known;
    Glyph glyph{0, 0, bitmap.width, bitmap.height, bitmap.left, bitmap.top};
    if (bitmap.width > 0 && bitmap.height > 0) {
        const int w = bitmap.width + 2 * kPadding, h = bitmap.height + 2 * kPadding;
        // Refused before anything is emptied, so an impossible glyph does not cost the others
        // their places.
        if (w > maxSize_ || h > maxSize_) return nullptr;
        int x = 0, y = 0;
        bool placed = Place(w, h, x, y);
        while (!placed && Grow())
            placed = Place(w, h, x, y);
        if (!placed) {
            Empty();
            // The emptied picture is back at its initial size, so a large glyph may need it to
            // grow again.
            while (!(placed = Place(w, h, x, y)) && Grow()) {
            }
            if (!placed) return nullptr;
        }
        glyph.x = x + kPadding;
        glyph.y = y + kPadding;
        for (int row = 0; row < bitmap.height; ++row) {
            for (int col = 0; col < bitmap.width; ++col) {
                image_.pixel(glyph.x + col, glyph.y + row)[3] =
                    bitmap.coverage[static_cast<std::size_t>(row) * bitmap.width + col];
            }
        }
        dirty_ = true;
    }
    // Glyphs without pixels are stored too, so Find answers for them next time.
    return &glyphs_.emplace(key, glyph).first->second;
}

}  // namespace pw
