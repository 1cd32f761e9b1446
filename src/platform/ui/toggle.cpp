/*
 * Both setters and a click go through Set, which stores the state and refreshes the graphic before
 * any listener hears of the change.
 */
#include "platform/ui/toggle.hpp"

namespace pw {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    const bool changed = isOn_ != on;
    isOn_ = on;
    RefreshGraphic();
    if (!changed || !notify) return;
    // Iterating a copy lets a listener add or remove listeners while it runs.
    const auto listeners = onValueChanged;
    for (const auto& listener : listeners) {
        if (listener) listener(isOn_);
    }
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = graphic.get()) g->fadeAlpha = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    RefreshGraphic();
}

}  // namespace pw
