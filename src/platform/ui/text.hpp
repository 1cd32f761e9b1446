#pragma once
// A label: UTF-8 text in DejaVu Sans (or Bold), laid out in the element's
// rectangle. Each visible character is one quad from the shared glyph atlas,
// so a whole label is one run of the draw list.
//
// `fontSize` is the em height in reference-canvas units; glyphs are
// rasterised at that size times the canvas scale, so they are crisp on any
// screen. An element's own scale (a pop-up animation) scales the quads, not
// the rasterisation, which keeps the atlas from filling with passing sizes.

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "platform/ui/graphic.hpp"
#include "platform/ui/text_layout.hpp"

namespace pw {

class Text : public Graphic {
  public:
    static constexpr float kDefaultFontSize = 14.0f;
    static constexpr float kDefaultCaretWidth = 2.0f;  // reference units

    Text();

    std::string text;
    float fontSize = kDefaultFontSize;
    bool bold = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool truncate = false;
    float lineSpacing = 1.0f;

    // A caret before the character at this byte of `text` (input fields set
    // it while editing; -1: none).
    long caretByte = -1;
    Color caretColor = Color::FromBytes(50, 50, 50);
    float caretWidth = kDefaultCaretWidth;
    // Selected text, bytes [selectionStart, selectionEnd) of `text`, drawn
    // on a band of `selectionColor` behind the glyphs (input fields set it;
    // an empty range: none).
    long selectionStart = -1, selectionEnd = -1;
    Color selectionColor = Color::FromBytes(120, 170, 255, 150);

    // The byte of `text` a caret placed at this screen point (pixels, origin
    // bottom-left) stands before: the nearest gap between characters on the
    // nearest line. 0 without a font or a usable rectangle.
    std::size_t CaretByteAt(Vector2 screenPoint) const;

    // The size the text needs on one line per explicit break, reference
    // units (0 without a font).
    float preferredWidth() const;
    float preferredHeight() const;

    void Populate(UiDrawContext& context, const ElementFrame& frame) override;

    // The extent of the glyphs drawn in the element's current rectangle, in
    // its local units (before whole-pixel snapping); empty without a font or
    // when no glyph is drawn. Wrapped lines, alignment and truncation count.
    std::optional<Rect2D> InkBounds() const;
    // Whether the drawn layout breaks a word across two lines because the
    // word alone is wider than the rectangle.
    bool BreaksAWord() const;

    // The pixel size glyphs are rasterised at on a canvas of this scale.
    int PixelSizeFor(float canvasScale) const;

  private:
    void DrawSelection(UiDrawContext& context, const ElementFrame& frame,
                       const TextLayout& layout) const;
    TextLayout::Settings SettingsFor(const ElementFrame& frame) const;
    // Laying out a text (kerning above all) costs more than drawing it, so
    // the last layouts are kept until the string, the face or the settings
    // (size, rectangle, alignment, wrapping) change. Two are kept: the drawn
    // one and the one-line layout that measures the preferred size.
    const TextLayout& LayoutFor(const FontFace& face, const TextLayout::Settings& s) const;
    struct CachedLayout {
        std::string text;
        const FontFace* face = nullptr;
        TextLayout::Settings settings;
        TextLayout layout;
    };
    mutable std::array<std::optional<CachedLayout>, 2> layouts_;
    mutable std::size_t nextLayoutSlot_ = 0;
};

}  // namespace pw
