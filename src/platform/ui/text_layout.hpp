#pragma once
// Places the characters of a label: line breaks (explicit, and word wrap
// within the width), kerning, and alignment of each line and of the block.
// Works in the pixels of the size the glyphs are rasterised at, and reports
// positions in the element's local units.

#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/ui/text_anchor.hpp"

namespace pw {

class FontFace;

class TextLayout {
  public:
    struct Settings {
        int pixelSize = 14;          // em height the glyphs are rasterised at
        float unitsPerPixel = 1.0f;  // local units per rasterised pixel
        Rect2D rect;                 // local units
        TextAnchor alignment = TextAnchor::UpperLeft;
        bool wrap = true;          // break lines to fit the rectangle's width
        bool truncate = false;     // drop lines below the rectangle's bottom
        float lineSpacing = 1.0f;  // multiple of the face's line height
        bool operator==(const Settings&) const = default;
    };
    // One character, with the pen position where it starts (local units,
    // on its line's baseline). Spaces and line breaks have no visible glyph.
    struct Placed {
        int glyph = 0;
        char32_t codePoint = 0;
        std::size_t byte = 0;  // offset in the text
        Vector2 pen;
        float advance = 0;  // local units
        bool visible = false;
    };
    struct Line {
        std::size_t first = 0, count = 0;  // into `placed`
        float width = 0;                   // local units, trailing spaces left out
        float baseline = 0;                // local units
        float left = 0;                    // the pen's start, local units
    };

    static TextLayout Run(const FontFace& face, std::string_view text, const Settings& settings);

    const std::vector<Placed>& placed() const { return placed_; }
    const std::vector<Line>& lines() const { return lines_; }
    // The widest line and the block's height, local units.
    float width() const { return width_; }
    float height() const { return height_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    // Whether a line had to end inside a word (one word wider than the
    // rectangle), as in "LEADERBOAR" over "D".
    bool brokeAWord() const { return brokeAWord_; }
    // Where a caret before the character at byte `byte` stands: the pen
    // position on that character's line (the end of the text for its size).
    Vector2 CaretPosition(std::size_t byte) const;

  private:
    std::vector<Placed> placed_;
    std::vector<Line> lines_;
    float width_ = 0, height_ = 0, ascent_ = 0, descent_ = 0;
    bool brokeAWord_ = false;
};

}  // namespace pw
