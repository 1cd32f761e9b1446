/*
 * Turns a UTF-8 string into positioned characters and lines. Run decodes and measures in pixels,
 * breaks lines, then places them in the rectangle, converting to local units with unitsPerPixel.
 * Lines are index ranges into placed_, which also keeps line breaks and truncated characters, so
 * that carets can be found by byte offset afterwards.
 */
#include "platform/ui/text_layout.hpp"

#include <algorithm>

#include "platform/ui/font_face.hpp"
#include "platform/ui/utf8.hpp"

namespace pw {

namespace {

bool IsSpace(char32_t c) {
    // 0x3000 is the ideographic space. A no-break space is not listed, so it counts as part of a
    // word and no line wraps there.
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool IsBreak(char32_t c) {
    return c == U'\n';
}

// The lines as ranges [first, end) of characters, line breaks left out.
struct Range {
    std::size_t first, end;
};

}  // namespace

TextLayout TextLayout::Run(const FontFace& face, std::string_view text, const Settings& s) {
    TextLayout out;
    const float px = static_cast<float>(std::max(1, s.pixelSize));
    const float unit = s.unitsPerPixel;

    // Characters with their advances (pixels); kerning joins each to the next.
    std::vector<Placed>& chars = out.placed_;
    std::vector<float> kern;
    for (std::size_t pos = 0; pos < text.size();) {
        Placed p;
        p.byte = pos;
        // DecodeNext moves `pos` forward, which is the loop's only step. Carriage returns are
        // dropped just after, so "\r\n" acts as one break.
        p.codePoint = utf8::DecodeNext(text, pos);
        if (p.codePoint == U'\r') continue;
        p.glyph = IsBreak(p.codePoint) ? 0 : face.GlyphIndex(p.codePoint);
        p.advance = IsBreak(p.codePoint) ? 0 : face.Advance(p.glyph, px);
        p.visible = !IsBreak(p.codePoint) && !IsSpace(p.codePoint);
        chars.push_back(p);
    }
    kern.assign(chars.size(), 0.0f);
    // kern[i] is the gap adjustment between i and i + 1; it stays 0 next to a line break and for
    // the last character.
    for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
        if (!IsBreak(chars[i].codePoint) && !IsBreak(chars[i + 1].codePoint))
            kern[i] = face.Kerning(chars[i].glyph, chars[i + 1].glyph, px);
    }

    // Greedy breaking: a line ends at a line break, or before the first word
    // that would pass the width (inside a word when one word alone is wider).
    const float maxWidth = s.rect.width / unit;
    std::vector<Range> ranges;
    std::size_t first = 0, i = 0;
    float width = 0;
    std::size_t lastSpace = SIZE_MAX;
    while (i < chars.size()) {
        const char32_t c = chars[i].codePoint;
        if (IsBreak(c)) {
            ranges.push_back({first, i});
            first = ++i;
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const float step = chars[i].advance + (i > first ? kern[i - 1] : 0.0f);
        // Requiring i > first gives each wrapped line at least one character, so the loop advances
        // even in a rectangle of no width. A space never starts a wrap; it may hang past the edge.
        if (s.wrap && i > first && !IsSpace(c) && width + step > maxWidth) {
            if (lastSpace != SIZE_MAX) {
                // The space stays at the end of its line (left out of its width).
                ranges.push_back({first, lastSpace + 1});
                // Steps back to re-measure the unfinished word on the new line. With 10-pixel
                // characters and a 45-pixel limit, "ab cd" overflows at d, closes the line as "ab
                // " and resumes at c.
                i = first = lastSpace + 1;
            } else {
                ranges.push_back({first, i});
                first = i;
                out.brokeAWord_ = true;
            }
            width = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (IsSpace(c)) lastSpace = i;
        width += step;
        ++i;
    }
    // Added even when empty, so there is always at least one line and `ranges.size() - 1` below
    // cannot wrap around. "a\n" gives two lines.
    ranges.push_back({first, chars.size()});

    // Vertical placement of the block.
    const FontFace::VerticalMetrics m = face.Metrics(px);
    out.ascent_ = m.ascent * unit;
    out.descent_ = m.descent * unit;
    const float lineHeight = (m.ascent - m.descent + m.lineGap) * s.lineSpacing * unit;
    const float glyphHeight = out.ascent_ - out.descent_;
    // MiddleRight is 5 in the list, giving column 2 and row 1.
    const int column = static_cast<int>(s.alignment) % 3;
    const int row = static_cast<int>(s.alignment) / 3;
    const Rect2D& r = s.rect;

    // The first line needs only the glyph height, each further one a line height. Height 50, glyph
    // height 14 and line height 18 give 36 / 18 + 1 = 3 lines; the small addition keeps float
    // rounding from losing an exact fit.
    if (s.truncate) {
        // Keep as many lines as fit, at least one.
        const std::size_t fit =
            lineHeight > 0 ? static_cast<std::size_t>(std::max(
                                 0.0f, (r.height - glyphHeight) / lineHeight + 1.0f + 1e-4f))
                           : ranges.size();
        if (ranges.size() > std::max<std::size_t>(1, fit)) {
            const std::size_t keep = std::max<std::size_t>(1, fit);
            const std::size_t endChar = ranges[keep - 1].end;
            for (std::size_t k = endChar; k < chars.size(); ++k)
                chars[k].visible = false;
            ranges.resize(keep);
        }
    }

    const float blockHeight = (ranges.size() - 1) * lineHeight + glyphHeight;
    const float top = r.y + r.height;
    // The middle row puts the block's top half a block above the centre: a 40-unit block in a
    // rectangle from 0 to 100 starts at 70.
    const float blockTop = row == 0   ? top
                           : row == 1 ? r.y + (r.height + blockHeight) * 0.5f
                                      : r.y + blockHeight;
    out.height_ = blockHeight;

    for (std::size_t li = 0; li < ranges.size(); ++li) {
        const Range& range = ranges[li];
        Line line;
        line.first = range.first;
        line.count = range.end - range.first;
        line.baseline = blockTop - out.ascent_ - li * lineHeight;
        // The width up to the last non-space character.
        float pen = 0, visibleWidth = 0;
        for (std::size_t k = range.first; k < range.end; ++k) {
            pen += chars[k].advance + (k + 1 < range.end ? kern[k] : 0.0f);
            // Trailing spaces are left out, so centred and right-aligned lines are placed by their
            // visible text.
            if (!IsSpace(chars[k].codePoint)) visibleWidth = pen;
        }
        line.width = visibleWidth * unit;
        line.left = column == 0   ? r.x
                    : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                  : r.x + r.width - line.width;
        float x = line.left;
        for (std::size_t k = range.first; k < range.end; ++k) {
            chars[k].pen = {x, line.baseline};
            // From here on this advance is in local units. Ranges do not overlap, so no character
            // is converted twice.
            chars[k].advance *= unit;
            x += chars[k].advance + (k + 1 < range.end ? kern[k] * unit : 0.0f);
        }
        out.width_ = std::max(out.width_, line.width);
        out.lines_.push_back(line);
    }
    // Line breaks (and characters dropped by truncation) between lines keep
    // their pen at the end of the line they close.
    for (const Line& line : out.lines_) {
        // Line breaks lie outside the ranges and got no pen above, yet a caret at a line's end
        // reads it from there.
        const std::size_t end = line.first + line.count;
        if (end < chars.size() && IsBreak(chars[end].codePoint)) {
            const Placed* last = line.count ? &chars[end - 1] : nullptr;
            chars[end].pen = last ? Vector2{last->pen.x + last->advance, line.baseline}
                                  : Vector2{line.left, line.baseline};
        }
    }
    return out;
}

Vector2 TextLayout::CaretPosition(std::size_t byte) const {
    for (const Placed& p : placed_) {
        // Entries are in rising byte order, so an offset inside a multi-byte character lands on
        // the next one.
        if (p.byte >= byte) return p.pen;
    }
    if (lines_.empty()) return {};
    const Line& last = lines_.back();
    // After a final line break the last line is empty, and the caret goes to its start.
    if (last.count == 0) return {last.left, last.baseline};
    const Placed& end = placed_[last.first + last.count - 1];
    return {end.pen.x + end.advance, last.baseline};
}

}  // namespace pw
