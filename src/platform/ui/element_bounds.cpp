/*
 * Turns an element's rectangle, or the extent of its glyphs, into an upright box in window pixels.
 * Both queries take the element's frame from UiLayout, map four local corners to the screen and
 * wrap a box around them, flipping y on the way.
 */
#include "platform/ui/element_bounds.hpp"

#include <algorithm>
#include <array>

#include "platform/core/scene_object.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_layout.hpp"

namespace pw {

namespace {

// The box around points given in screen pixels with the origin bottom-left.
ScreenBox BoxAround(const std::array<Vector2, 4>& corners, float screenHeight) {
    // Seeded from a real corner, so no starting value can widen the box. Flipping y swaps the
    // ends: on a screen 1080 high a corner at y 1000 gives 80, and the highest corner gives the
    // smallest top.
    ScreenBox box{corners[0].x, screenHeight - corners[0].y, corners[0].x,
                  screenHeight - corners[0].y};
    for (const Vector2& c : corners) {
        box.left = std::min(box.left, c.x);
        box.right = std::max(box.right, c.x);
        box.top = std::min(box.top, screenHeight - c.y);
        box.bottom = std::max(box.bottom, screenHeight - c.y);
    }
    return box;
}

// All four corners are mapped, since two opposite ones don't bound a turned shape: a square of
// side 100 turned by 45 degrees needs a box about 141 wide.
std::array<Vector2, 4> CornersOnScreen(const ElementFrame& frame, const Rect2D& r) {
    const Affine2D& m = frame.toScreen;
    return {m.Apply({r.x, r.y}), m.Apply({r.x + r.width, r.y}),
            m.Apply({r.x + r.width, r.y + r.height}), m.Apply({r.x, r.y + r.height})};
}

}  // namespace

std::optional<ScreenBox> ElementScreenBox(const SceneObject& object) {
    if (!object.GetComponent<RectTransform>()) return std::nullopt;
    const ElementFrame frame = UiLayout::FrameOf(object);
    if (!frame.canvas) return std::nullopt;
    return BoxAround(CornersOnScreen(frame, frame.localRect), UiLayout::ScreenSize(object).y);
}

std::optional<ScreenBox> TextInkScreenBox(const SceneObject& object) {
    const auto text = object.GetComponent<Text>();
    if (!text) return std::nullopt;
    const ElementFrame frame = UiLayout::FrameOf(object);
    if (!frame.canvas) return std::nullopt;
    const std::optional<Rect2D> ink = text->InkBounds();
    if (!ink) return std::nullopt;
    return BoxAround(CornersOnScreen(frame, *ink), UiLayout::ScreenSize(object).y);
}

}  // namespace pw
