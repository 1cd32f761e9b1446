#pragma once
// A slider: a value between minValue and maxValue, set by dragging the
// handle or pressing anywhere on the track.
//
// The fill rectangle's anchors are set to cover the track up to the value
// and the handle's anchors to sit at the value, along the slider's
// direction. The pointer is measured against the handle's parent (the area
// the handle slides in), else the fill's parent, else the slider itself.
// A press on the handle keeps the grip where it took hold, so the value does
// not jump.

#include <functional>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"

namespace pw {

class Slider : public Selectable {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Direction direction = Direction::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    std::vector<std::function<void(float)>> onValueChanged;

    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // Each re-fits the value, which fires onValueChanged if that moves it.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool whole);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers); fires
    // onValueChanged when the stored value changes, as a user's move does.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // The value as a fraction 0..1 of the range.
    float normalizedValue() const;
    void SetNormalizedValue(float fraction);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;

  protected:
    void OnEnable() override;

  private:
    float Fit(float value) const;
    void Set(float value, bool notify);
    void RefreshVisuals();
    int axis() const;
    bool reversed() const;
    // The fraction of the slide area under a screen point, less the grip.
    bool FractionAt(Vector2 screen, float& fraction) const;
    const SceneObject* SlideArea() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    // How far from the handle's centre the press took hold, area units.
    Vector2 grip_{};
};

}  // namespace pw
