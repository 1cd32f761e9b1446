/*
 * Wraps one stb_truetype font, turning its font units into pixels and its outlines into coverage
 * bytes. Load reads the whole file and hands out a face only once stb has accepted it, so the
 * other methods use the font without checking. Measuring and rasterising share one em-based scale,
 * so advances, kerning and bitmaps at one size agree.
 */
#include "platform/ui/font_face.hpp"

#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>

namespace pw {

// info points into bytes, so the two must live together and bytes must not change after Load. In a
// face with 2048 units to the em, 16 pixels give a scale of 1/128, and an advance of 1024 units is
// 8 pixels.
struct FontFace::Impl {
    std::vector<unsigned char> bytes;  // stb reads the font in place
    stbtt_fontinfo info{};
    float ScaleFor(float pixelSize) const {
        return stbtt_ScaleForMappingEmToPixels(&info, pixelSize);
    }
};

FontFace::FontFace(std::string path, std::unique_ptr<Impl> impl)
    : path_(std::move(path)), impl_(std::move(impl)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The stb calls below are given no length, so a tiny file is turned away first.
    if (impl->bytes.size() < 12) return nullptr;
    const int offset = stbtt_GetFontOffsetForIndex(impl->bytes.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->bytes.data(), offset)) return nullptr;
    return std::unique_ptr<FontFace>(new FontFace(path, std::move(impl)));
}

int FontFace::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint));
}

FontFace::VerticalMetrics FontFace::Metrics(float pixelSize) const {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    const float s = impl_->ScaleFor(pixelSize);
    return {ascent * s, descent * s, gap * s};
}

float FontFace::Advance(int glyph, float pixelSize) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return advance * impl_->ScaleFor(pixelSize);
}

float FontFace::Kerning(int left, int right, float pixelSize) const {
    return stbtt_GetGlyphKernAdvance(&impl_->info, left, right) * impl_->ScaleFor(pixelSize);
}

FontFace::Bitmap FontFace::Rasterize(int glyph, float pixelSize) const {
    Bitmap bitmap;
    const float s = impl_->ScaleFor(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The box is measured from the pen, y down: y0 = -12 and y1 = 3 give top -12 and 15 rows.
    stbtt_GetGlyphBitmapBox(&impl_->info, glyph, s, s, &x0, &y0, &x1, &y1);
    bitmap.left = x0;
    bitmap.top = y0;
    bitmap.width = x1 - x0;
    bitmap.height = y1 - y0;
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        bitmap.width = bitmap.height = 0;
        return bitmap;
    }
    bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);
    stbtt_MakeGlyphBitmap(&impl_->info, bitmap.coverage.data(), bitmap.width, bitmap.height,
                          bitmap.width, s, s, glyph);
    return bitmap;
}

}  // namespace pw
