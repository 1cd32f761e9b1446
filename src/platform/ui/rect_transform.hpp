#pragma once
// The rectangle of an interface element, laid out inside its parent's.
//
// The anchors are fractions of the parent's rectangle: equal anchors pin the
// element to a point of the parent, apart ones stretch it with the parent.
// `sizeDelta` is the size beyond the anchors' span and `anchoredPosition`
// moves the pivot from its anchored place, both in reference-canvas units.
// The object's Transform local scale and rotation (about z) scale and turn
// the element about its pivot; its local position is not used.

#include <array>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/render/draw_list_2d.hpp"
#include "platform/ui/element_frame.hpp"

namespace pw {

class RectTransform : public Component {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Fills the parent exactly.
    void Stretch();
    // Pins to one point of the parent with a fixed size.
    void Pin(Vector2 anchor, Vector2 size, Vector2 position = {});

    // The laid-out rectangle in the parent's local units (origin at the
    // parent's pivot), before this element's own scale and rotation.
    Rect2D rect() const;
    Vector2 size() const;
    // The corners on screen, pixels: bottom-left, bottom-right, top-right, top-left.
    std::array<Vector2, 4> screenCorners() const;
    // The pivot on screen, pixels (z is 0).
    Vector3 worldPosition() const;
    // Moves the element so that its pivot lands on that screen point.
    void SetWorldPosition(Vector3 screenPixels);
    // Where the element lies this frame.
    ElementFrame frame() const;
    // Whether a screen point is inside the (possibly turned) rectangle.
    bool ContainsScreenPoint(Vector2 screenPixels) const;
};

}  // namespace pw
