/*
 * Draws a label's glyphs, caret and selection bands, and answers measuring and hit-testing
 * questions about it. The work runs through SettingsFor and LayoutFor, so drawing, ink bounds and
 * caret lookup agree on where characters stand when given the same frame. Layouts are in the
 * element's local units, and the frame's toScreen maps them to pixels. LayoutFor hands out
 * references into a small mutable cache, so a caller must finish with one layout before asking for
 * many others.
 */
#include "platform/ui/text.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/ui/font_library.hpp"
#include "platform/ui/ui_draw_context.hpp"
#include "platform/ui/ui_layout.hpp"
#include "platform/ui/ui_system.hpp"

namespace pw {

namespace {

// A glyph's quad in local units: its bitmap placed from the pen.
Rect2D GlyphQuad(const TextLayout::Placed& p, const FontAtlas::Glyph& g, float unit) {
    // The bitmap's offsets and size are in raster pixels, and `unit` turns them into local units.
    // `top` is measured downwards: with the pen at y 20, top -9, height 12 and unit 0.5, the quad
    // runs from 24.5 down to 18.5.
    const float left = p.pen.x + g.left * unit;
    const float top = p.pen.y - g.top * unit;
    return {left, top - g.height * unit, g.width * unit, g.height * unit};
}

}  // namespace

Text::Text() {
    color = Color::FromBytes(50, 50, 50);
}

int Text::PixelSizeFor(float canvasScale) const {
    const float px = std::round(fontSize * canvasScale);
    // NaN and infinity are caught before the cast, and the clamp comes before it too, because
    // converting an out-of-range float to int is undefined.
    if (!std::isfinite(px)) return FontLibrary::kMinPixelSize;
    return static_cast<int>(std::clamp(px, static_cast<float>(FontLibrary::kMinPixelSize),
                                       static_cast<float>(FontLibrary::kMaxPixelSize)));
}

TextLayout::Settings Text::SettingsFor(const ElementFrame& frame) const {
    TextLayout::Settings s;
    s.pixelSize = PixelSizeFor(frame.canvasScale);
    // Divides by the rounded pixel size, so rounding changes the raster but not the label's size.
    // Font size 14 at canvas scale 1.25 gives 17.5, rounded to 18 when the limits allow it; each
    // pixel is then 14/18 of a unit and the em is still 14 units.
    s.unitsPerPixel = std::max(0.0f, fontSize) / static_cast<float>(s.pixelSize);
    s.rect = frame.localRect;
    s.alignment = alignment;
    s.wrap = wrap;
    s.truncate = truncate;
    s.lineSpacing = lineSpacing;
    return s;
}

const TextLayout& Text::LayoutFor(const FontFace& face, const TextLayout::Settings& s) const {
    for (const auto& cached : layouts_) {
        if (cached && cached->face == &face && cached->settings == s && cached->text == text)
            return cached->layout;
    }
    // Slots are replaced in turn, whichever was used last. A returned reference therefore survives
    // one further miss, and the second miss overwrites it.
    auto& slot = layouts_[nextLayoutSlot_];
    nextLayoutSlot_ = (nextLayoutSlot_ + 1) % layouts_.size();
    slot = CachedLayout{text, &face, s, TextLayout::Run(face, text, s)};
    return slot->layout;
}

float Text::preferredWidth() const {
    const FontFace* face = world().Service<UiSystem>().fonts().Face(bold);
    if (!face) return 0;
    ElementFrame unscaled;
    unscaled.canvasScale = 1.0f;
    TextLayout::Settings s = SettingsFor(unscaled);
    // Without wrapping, the rectangle's width cannot influence the result, so a blank frame is
    // enough for measuring.
    s.wrap = false;
    return LayoutFor(*face, s).width();
}

float Text::preferredHeight() const {
    const FontFace* face = world().Service<UiSystem>().fonts().Face(bold);
    if (!face) return 0;
    // Unlike the width, the height needs the real rectangle: its width decides where lines wrap,
    // and with truncate set its height limits how many are counted. Only the canvas scale is
    // replaced, by 1.
    ElementFrame frame = UiLayout::FrameOf(gameObject());
    frame.canvasScale = 1.0f;
    return LayoutFor(*face, SettingsFor(frame)).height();
}

void Text::Populate(UiDrawContext& context, const ElementFrame& frame) {
    const Color c = drawColor();
    // An empty string still goes on when there is a caret, so an empty input field can show one.
    if (text.empty() && caretByte < 0) return;
    FontLibrary& fonts = context.fonts();
    const FontFace* face = fonts.Face(bold);
    if (!face || fontSize <= 0.0f) return;

    const TextLayout::Settings s = SettingsFor(frame);
    const TextLayout& layout = LayoutFor(*face, s);
    const TextureId atlasTexture = fonts.TextureIn(context.textures());
    const Affine2D& m = frame.toScreen;
    // On an unturned element, glyphs start on whole pixels so they stay sharp.
    const bool snap = m.axisAligned() && m.a > 0 && m.d > 0;
    const float unit = s.unitsPerPixel;

    // Drawn first so that the bands lie behind the glyphs. The checks also guarantee that both
    // offsets are non-negative, which DrawSelection relies on when it casts them to unsigned.
    if (selectionStart >= 0 && selectionEnd > selectionStart && selectionColor.a > 0.0f) {
        DrawSelection(context, frame, layout);
    }

    // A transparent text colour skips only the glyphs; the selection and caret have colours of
    // their own.
    if (c.a > 0.0f) {
        for (const TextLayout::Placed& p : layout.placed()) {
            if (!p.visible) continue;
            const FontAtlas::Glyph* found = fonts.Glyph(bold, s.pixelSize, p.glyph);
            if (!found || found->width == 0) continue;
            const FontAtlas::Glyph g = *found;  // the atlas may move on the next add
            const FontAtlas& atlas = fonts.atlas();
            const Rect2D q = GlyphQuad(p, g, unit);
            const float left = q.x, right = q.x + q.width;
            const float bottom = q.y, top = q.y + q.height;
            Vector2 bl = m.Apply({left, bottom}), br = m.Apply({right, bottom});
            Vector2 tr = m.Apply({right, top}), tl = m.Apply({left, top});
            if (snap) {
                // One shift, taken from the top-left corner, moves all four corners, so the quad
                // keeps its size. A corner at (10.4, 20.7) shifts the quad by (-0.4, 0.3);
                // rounding each corner alone could stretch the glyph.
                const Vector2 shift{std::round(tl.x) - tl.x, std::round(tl.y) - tl.y};
                bl += shift, br += shift, tr += shift, tl += shift;
            }
            const float u0 = static_cast<float>(g.x) / atlas.width();
            const float v0 = static_cast<float>(g.y) / atlas.height();
            const float u1 = static_cast<float>(g.x + g.width) / atlas.width();
            const float v1 = static_cast<float>(g.y + g.height) / atlas.height();
            // Bottom corners take v1 and top corners v0, because atlas rows run downwards while
            // local y runs upwards.
            context.list().AddQuad({bl.x, bl.y, u0, v1, c}, {br.x, br.y, u1, v1, c},
                                   {tr.x, tr.y, u1, v0, c}, {tl.x, tl.y, u0, v0, c}, atlasTexture);
        }
    }

    if (caretByte >= 0 && caretColor.a > 0.0f) {
        const Vector2 at =
            layout.CaretPosition(std::min(static_cast<std::size_t>(caretByte), text.size()));
        Color caret = caretColor;
        caret.a *= fadeAlpha;
        // The descent is negative below the baseline: with ascent 11 and descent -3 the caret
        // starts 3 units below it and is 14 high.
        context.AddRect(
            frame, {at.x, at.y + layout.descent(), caretWidth, layout.ascent() - layout.descent()},
            caret, kWhiteTexture);
    }
}

std::optional<Rect2D> Text::InkBounds() const {
    if (text.empty() || fontSize <= 0.0f) return std::nullopt;
    FontLibrary& fonts = world().Service<UiSystem>().fonts();
    const FontFace* face = fonts.Face(bold);
    if (!face) return std::nullopt;
    const TextLayout::Settings s = SettingsFor(UiLayout::FrameOf(gameObject()));
    const TextLayout& layout = LayoutFor(*face, s);
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    // Skips the same hidden and zero-width glyphs as Populate. The first quad sets all four edges,
    // since starting from zeros would pull the box towards the local origin.
    for (const TextLayout::Placed& p : layout.placed()) {
        if (!p.visible) continue;
        const FontAtlas::Glyph* g = fonts.Glyph(bold, s.pixelSize, p.glyph);
        if (!g || g->width == 0) continue;
        const Rect2D q = GlyphQuad(p, *g, s.unitsPerPixel);
        left = any ? std::min(left, q.x) : q.x;
        bottom = any ? std::min(bottom, q.y) : q.y;
        right = any ? std::max(right, q.x + q.width) : q.x + q.width;
        top = any ? std::max(top, q.y + q.height) : q.y + q.height;
        any = true;
    }
    if (!any) return std::nullopt;
    return Rect2D{left, bottom, right - left, top - bottom};
}

bool Text::BreaksAWord() const {
    // Without wrapping no word can be broken, so no layout is needed.
    if (text.empty() || fontSize <= 0.0f || !wrap) return false;
    const FontFace* face = world().Service<UiSystem>().fonts().Face(bold);
    if (!face) return false;
    return LayoutFor(*face, SettingsFor(UiLayout::FrameOf(gameObject()))).brokeAWord();
}

void Text::DrawSelection(UiDrawContext& context, const ElementFrame& frame,
                         const TextLayout& layout) const {
    const auto from = static_cast<std::size_t>(selectionStart);
    const auto to = std::min(static_cast<std::size_t>(selectionEnd), text.size());
    Color band = selectionColor;
    band.a *= fadeAlpha;
    const float height = layout.ascent() - layout.descent();
    // One band per line, over the selected characters on it.
    for (const TextLayout::Line& line : layout.lines()) {
        float left = 0, right = 0;
        bool any = false;
        for (std::size_t i = line.first; i < line.first + line.count; ++i) {
            const TextLayout::Placed& p = layout.placed()[i];
            // A character belongs to the selection by its first byte. In "aéb", bytes [1, 3)
            // select only the two-byte é, as b starts at 3.
            if (p.byte < from || p.byte >= to) continue;
            if (!any) left = p.pen.x;
            right = p.pen.x + p.advance;
            any = true;
        }
        if (!any || right <= left) continue;
        context.AddRect(frame, {left, line.baseline + layout.descent(), right - left, height}, band,
                        kWhiteTexture);
    }
}

std::size_t Text::CaretByteAt(Vector2 screenPoint) const {
    const FontFace* face = world().Service<UiSystem>().fonts().Face(bold);
    const ElementFrame frame = UiLayout::FrameOf(gameObject());
    // The matrix must be invertible before Inverse is used below, which a scale of zero would
    // prevent.
    if (!face || fontSize <= 0.0f || !frame.toScreen.invertible()) return 0;
    const TextLayout& layout = LayoutFor(*face, SettingsFor(frame));
    const Vector2 local = frame.toScreen.Inverse().Apply(screenPoint);
    const TextLayout::Line* nearest = nullptr;
    float nearestDistance = 0;
    for (const TextLayout::Line& line : layout.lines()) {
        const float middle = line.baseline + (layout.ascent() + layout.descent()) / 2;
        const float distance = std::abs(local.y - middle);
        // The strict comparison keeps the earlier line when two are equally near.
        if (!nearest || distance < nearestDistance) nearest = &line, nearestDistance = distance;
    }
    if (!nearest) return 0;
    // Before the first character whose middle lies right of the point; past
    // the line's last one, the line's end.
    for (std::size_t i = nearest->first; i < nearest->first + nearest->count; ++i) {
        const TextLayout::Placed& p = layout.placed()[i];
        // With the pen at 10 and an advance of 8 the middle is 14: a point at 13 puts the caret
        // before this character, one at 15 moves on to the next.
        if (local.x < p.pen.x + p.advance / 2) return p.byte;
    }
    const std::size_t next = nearest->first + nearest->count;
    // After a line closed by a line break, `next` is the break itself, so its byte is the line's
    // end. The last line has nothing after it and uses the string's size.
    return next < layout.placed().size() ? layout.placed()[next].byte : text.size();
}

}  // namespace pw
