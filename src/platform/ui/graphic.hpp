#pragma once
// The base of everything an interface draws (pictures, text). A graphic on
// an object below a live canvas adds its geometry to the frame's draw list
// and, as a raycast target, takes the pointer over its rectangle.

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/ui/element_frame.hpp"

namespace pw {

class UiDrawContext;

class Graphic : public Component {
  public:
    Color color = Color::white();
    // Takes the pointer (and hides what is below it from the game).
    bool raycastTarget = true;

    // Set by the controls: the tint of a button's state multiplies the colour,
    // and a toggle shows or hides its checkmark with `fadeAlpha`.
    Color tint = Color::white();
    float fadeAlpha = 1.0f;

    // The colour the geometry is drawn with.
    Color drawColor() const {
        Color c = color * tint;
        c.a *= fadeAlpha;
        return c;
    }

    // Adds this graphic's geometry for an element lying at `frame`.
    virtual void Populate(UiDrawContext& context, const ElementFrame& frame) = 0;
    // Whether a point in local units takes the pointer (the rectangle by default).
    virtual bool HitTest(Vector2 local, const ElementFrame& frame) const;
};

}  // namespace pw
