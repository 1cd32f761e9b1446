/*
 * Keeps a value inside a range and shows it through the anchors of the fill and handle rectangles.
 * Pointer input becomes a fraction of the slide area, then a value, and goes through Set like the
 * public setters, so fitting, redrawing and notification happen in one place. A press must come
 * first, because it sets the grip and the pressed flag that later drags depend on.
 */
#include "platform/ui/slider.hpp"

#include <cmath>

#include "platform/core/scene_object.hpp"
#include "platform/ui/ui_layout.hpp"

namespace pw {

int Slider::axis() const {
    return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
}

bool Slider::reversed() const {
    return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
}

float Slider::Fit(float v) const {
    if (!std::isfinite(v)) v = minValue_;
    // The ends may be given in either order, so they are sorted before clamping. With whole
    // numbers in 0 to 10, 3.6 is stored as 4.
    const float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = mathf::Clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float fitted = Fit(v);
    const bool changed = fitted != value_;
    value_ = fitted;
    // Refreshed even when the value is the same, because a new minimum or maximum moves its
    // fraction.
    RefreshVisuals();
    if (!changed || !notify) return;
    // Iterating over a copy lets a listener add or remove listeners during the call. Each gets the
    // current value_, so after a nested SetValue the remaining ones see the newer value.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners) {
        if (listener) listener(value_);
    }
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed one works: minimum 10, maximum 0 and value 8
    // give -2 / -10 = 0.2.
    if (maxValue_ == minValue_) return 0.0f;
    return mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float fraction) {
    SetValue(mathf::LerpUnclamped(minValue_, maxValue_, mathf::Clamp01(fraction)));
}

void Slider::RefreshVisuals() {
    const float n = normalizedValue();
    const int a = axis();
    // Returns a reference to the anchor component on the slider's axis, so the other axis keeps
    // its own anchors.
    auto along = [a](Vector2& v) -> float& { return a == 0 ? v.x : v.y; };
    if (RectTransform* fill = fillRect.get()) {
        // At n = 0.25 a reversed fill covers 0.75 to 1 and its handle sits at 0.75; otherwise the
        // fill covers 0 to 0.25.
        along(fill->anchorMin) = reversed() ? 1.0f - n : 0.0f;
        along(fill->anchorMax) = reversed() ? 1.0f : n;
    }
    if (RectTransform* handle = handleRect.get()) {
        along(handle->anchorMin) = along(handle->anchorMax) = reversed() ? 1.0f - n : n;
    }
}

const SceneObject* Slider::SlideArea() const {
    if (RectTransform* handle = handleRect.get()) {
        if (const SceneObject* p = handle->gameObject().parentObject()) return p;
    }
    if (RectTransform* fill = fillRect.get()) {
        if (const SceneObject* p = fill->gameObject().parentObject()) return p;
    }
    return &gameObject();
}

// Leaves fraction untouched and returns false when the area is not visible or has no length. In an
// area from -100 to 100, a local position of -50 gives 0.25, or 0.75 when reversed.
bool Slider::FractionAt(Vector2 screen, float& fraction) const {
    const ElementFrame area = UiLayout::FrameOf(*SlideArea());
    if (!area.visible) return false;
    const Vector2 local = area.toScreen.Inverse().Apply(screen) - grip_;
    const Rect2D& r = area.localRect;
    const float length = axis() == 0 ? r.width : r.height;
    if (length <= 0.0f) return false;
    const float along = axis() == 0 ? local.x - r.x : local.y - r.y;
    fraction = mathf::Clamp01(along / length);
    if (reversed()) fraction = 1.0f - fraction;
    return true;
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    if (!IsInteractable()) return;
    // A press on the track must not inherit the grip of an earlier press on the handle.
    grip_ = {};
    if (RectTransform* handle = handleRect.get();
        handle && handle->ContainsScreenPoint(event.position)) {
        // Hold the handle where it was taken, measured in the area's units.
        const ElementFrame area = UiLayout::FrameOf(*SlideArea());
        const ElementFrame h = handle->frame();
        if (area.visible && h.visible) {
            const Affine2D toArea = area.toScreen.Inverse();
            // The rectangle's centre is used rather than its pivot, which may lie elsewhere. If
            // the press is 6 units past the centre, each drag subtracts those 6.
            const Vector2 centre = h.toScreen.Apply({h.localRect.x + h.localRect.width * 0.5f,
                                                     h.localRect.y + h.localRect.height * 0.5f});
            grip_ = toArea.Apply(event.position) - toArea.Apply(centre);
        }
        // Taking hold of the handle leaves the value as it is; only a drag moves it.
        return;
    }
    float fraction = 0;
    if (FractionAt(event.position, fraction)) SetNormalizedValue(fraction);
}

void Slider::OnDrag(const PointerEvent& event) {
    // A drag whose press was refused, or cancelled by disabling, has no effect.
    if (!IsInteractable() || !isPressed()) return;
    float fraction = 0;
    if (FractionAt(event.position, fraction)) SetNormalizedValue(fraction);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    RefreshVisuals();
}

}  // namespace pw
