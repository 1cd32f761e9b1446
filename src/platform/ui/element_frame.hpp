#pragma once
// Where an interface element lies this frame: its rectangle and the map from
// its local units to screen pixels. Computed by UiLayout from the canvas down.

#include "platform/render/draw_list_2d.hpp"
#include "platform/ui/affine_2d.hpp"

namespace pw {

class Canvas;

struct ElementFrame {
    // Local units (reference-canvas units, origin at the element's pivot) to
    // screen pixels (origin bottom-left, y up).
    Affine2D toScreen;
    // The element's rectangle in its local units.
    Rect2D localRect;
    // The same rectangle in the parent's local units, before the element's
    // own scale and rotation.
    Rect2D parentRect;
    // Screen pixels per reference unit of the canvas at the root.
    float canvasScale = 1.0f;
    // False when it, or anything above it, has zero scale, or when no live
    // canvas is above it: such an element draws nothing and takes no pointer.
    bool visible = false;
    // The root canvas it belongs to (null when none).
    const Canvas* canvas = nullptr;
};

}  // namespace pw
