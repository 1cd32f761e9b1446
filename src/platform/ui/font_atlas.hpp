#pragma once
// One picture holding every glyph the interface has drawn, so a whole label
// (and often a whole screen of labels) draws from one texture.
//
// Glyphs are packed on shelves as they are first needed. When the picture is
// full it doubles, keeping every glyph where it was; at its largest size it
// is emptied instead (`generation()` rises) and refills with what is drawn
// next. The picture is white with the glyph coverage in alpha (straight, not
// premultiplied), so the vertex colour tints the text.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/image.hpp"
#include "platform/ui/font_face.hpp"

namespace pw {

class FontAtlas {
  public:
    struct Key {
        int face = 0;       // which face of the library (regular, bold)
        int pixelSize = 0;  // em height the glyph was rasterised at
        int glyph = 0;      // glyph index in the face
        bool operator==(const Key&) const = default;
    };
    // Where a glyph lies in the picture, pixels (origin top-left), and the
    // offset of its top-left pixel from the pen, pixels, y down. An empty
    // glyph (a space) has zero size.
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int left = 0, top = 0;
    };

    static constexpr int kDefaultInitialSize = 512;
    static constexpr int kDefaultMaxSize = 4096;

    explicit FontAtlas(int initialSize = kDefaultInitialSize, int maxSize = kDefaultMaxSize);

    // Null when that glyph is not in the picture.
    const Glyph* Find(const Key& key) const;
    // Adds a rasterised glyph; null when it cannot fit even in an empty
    // picture of the largest size. May grow or empty the picture.
    const Glyph* Add(const Key& key, const FontFace::Bitmap& bitmap);

    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    std::size_t glyphCount() const { return glyphs_.size(); }
    // Rises each time the picture is emptied: glyph places from before are stale.
    std::uint64_t generation() const { return generation_; }
    // Rises each time glyph places in texture coordinates change (the
    // picture grew or was emptied): geometry made before is stale.
    std::uint64_t revision() const { return revision_; }
    // The picture changed since the last ClearDirty (a glyph added, a growth).
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }

  private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return (static_cast<std::size_t>(k.glyph) * 1315423911u) ^
                   (static_cast<std::size_t>(k.pixelSize) << 20) ^ static_cast<std::size_t>(k.face);
        }
    };
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };

    bool Place(int width, int height, int& x, int& y);
    bool Grow();
    void Empty();

    Image image_;
    int initialSize_;
    int maxSize_;
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
    std::unordered_map<Key, Glyph, KeyHash> glyphs_;
    std::uint64_t generation_ = 0;
    std::uint64_t revision_ = 0;
    bool dirty_ = true;
};

}  // namespace pw
