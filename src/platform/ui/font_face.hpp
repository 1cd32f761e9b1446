#pragma once
// One TrueType face (a .ttf file) read by stb_truetype: metrics, kerning and
// glyph bitmaps at any pixel size. Sizes are the em height in pixels.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pw {

class FontFace {
  public:
    // Ascent (up, positive), descent (down, negative) and the gap between
    // lines, in pixels at some size.
    struct VerticalMetrics {
        float ascent = 0, descent = 0, lineGap = 0;
    };
    // A glyph's coverage, one byte a pixel, rows top down; (left, top) is
    // the offset of its top-left pixel from the pen, pixels, y down.
    struct Bitmap {
        int width = 0, height = 0;
        int left = 0, top = 0;
        std::vector<std::uint8_t> coverage;
    };

    // Null when the file cannot be read or is not a font.
    static std::unique_ptr<FontFace> Load(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& path() const { return path_; }
    // 0 (the face's "missing" box) for a code point it lacks.
    int GlyphIndex(char32_t codePoint) const;
    VerticalMetrics Metrics(float pixelSize) const;
    float Advance(int glyph, float pixelSize) const;
    float Kerning(int left, int right, float pixelSize) const;
    Bitmap Rasterize(int glyph, float pixelSize) const;

  private:
    struct Impl;
    FontFace(std::string path, std::unique_ptr<Impl> impl);

    std::string path_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pw
