/*
 * Turns anchors, pivot and sizes into answers about where an element lies on screen. The queries
 * ask UiLayout for the element's frame on every call and keep no result here, so the frame's
 * toScreen and localRect are the shared basis for corners, pivot and hit tests. Moving by screen
 * position runs the other way, from pixels back through the parent's frame to anchoredPosition.
 */
#include "platform/ui/rect_transform.hpp"

#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_layout.hpp"

namespace pw {

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

// Equal anchors span nothing, so sizeDelta becomes the whole size. The pivot is kept as it was.
void RectTransform::Pin(Vector2 anchor, Vector2 size, Vector2 position) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

ElementFrame RectTransform::frame() const {
    return UiLayout::FrameOf(gameObject());
}

Rect2D RectTransform::rect() const {
    return frame().parentRect;
}

Vector2 RectTransform::size() const {
    const Rect2D r = frame().localRect;
    return {r.width, r.height};
}

std::array<Vector2, 4> RectTransform::screenCorners() const {
    const ElementFrame f = frame();
    const Rect2D& r = f.localRect;
    return {f.toScreen.Apply({r.x, r.y}), f.toScreen.Apply({r.x + r.width, r.y}),
            f.toScreen.Apply({r.x + r.width, r.y + r.height}),
            f.toScreen.Apply({r.x, r.y + r.height})};
}

Vector3 RectTransform::worldPosition() const {
    // The local origin is the pivot, so mapping (0, 0) gives its screen point.
    const Vector2 p = frame().toScreen.Apply({0, 0});
    return {p.x, p.y, 0};
}

void RectTransform::SetWorldPosition(Vector3 screenPixels) {
    const SceneObject* parent = gameObject().parentObject();
    if (!parent) return;
    const ElementFrame parentFrame = UiLayout::FrameOf(*parent);
    // Without a canvas or an invertible transform the point has no place in the parent's units, so
    // the element stays put.
    if (!parentFrame.canvas || !parentFrame.toScreen.invertible()) return;
    // Where the pivot must be in the parent's units, less where the anchors
    // alone would put it.
    const Vector2 wanted = parentFrame.toScreen.Inverse().Apply({screenPixels.x, screenPixels.y});
    const Rect2D& p = parentFrame.localRect;
    const Vector2 lo{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    const Vector2 hi{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    // With the parent spanning -100 to 100, anchors 0 and 1 and pivot 0.25, the anchored place is
    // -50; a wanted 30 then gives an anchoredPosition of 80.
    const Vector2 anchored{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    anchoredPosition = wanted - anchored;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPixels) const {
    const ElementFrame f = frame();
    if (!f.visible) return false;
    // Undoing the transform lets a turned element be tested as a plain upright rectangle.
    const Vector2 local = f.toScreen.Inverse().Apply(screenPixels);
    return f.localRect.Contains(local.x, local.y);
}

}  // namespace pw
