#pragma once
// Where an interface element shows on the screen, as boxes in window pixels
// with the origin at the top-left (y down), the way a person measures a
// screenshot: the element's rectangle, and for a label the extent of the
// glyphs it draws. A turned element gives the box around its turned shape.
// Used by the scene dump and by layout checks.

#include <optional>

namespace pw {

class SceneObject;

struct ScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    // Whether `inner` lies inside this box, allowing `slack` pixels.
    bool Holds(const ScreenBox& inner, float slack = 0) const {
        return inner.left >= left - slack && inner.top >= top - slack &&
               inner.right <= right + slack && inner.bottom <= bottom + slack;
    }
    // Whether the two boxes share more than `slack` pixels both ways.
    bool Overlaps(const ScreenBox& o, float slack = 0) const {
        return left + slack < o.right && o.left + slack < right && top + slack < o.bottom &&
               o.top + slack < bottom;
    }
};

// The element's rectangle; empty for an object without a RectTransform or
// not laid out on a live canvas.
std::optional<ScreenBox> ElementScreenBox(const SceneObject& object);

// The extent of the glyphs the object's Text draws; empty without a Text,
// without a font, or when it draws no glyph.
std::optional<ScreenBox> TextInkScreenBox(const SceneObject& object);

}  // namespace pw
