/*
 * Tracks pressed, hovered and selected flags from pointer and selection hooks and turns them into
 * one tint on the target graphic. Each hook changes its flag first and then calls RefreshTint,
 * which reads all the flags again.
 */
#include "platform/ui/selectable.hpp"

#include "platform/core/scene_object.hpp"

namespace pw {

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().GetComponent<Graphic>().get();
}

void Selectable::SetInteractable(bool interactable) {
    if (interactable_ == interactable) return;
    interactable_ = interactable;
    // Dropping the press here keeps the control from showing as pressed when it is made
    // interactable again.
    if (!interactable_) pressed_ = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled();
}

void Selectable::RefreshTint() {
    Graphic* g = target();
    if (!g) return;
    // Order is priority: disabled beats pressed, and pressed beats hovered or selected.
    if (!interactable_) {
        g->tint = colors.disabled;
    } else if (pressed_) {
        g->tint = colors.pressed;
    } else if (hovered_ || selected_) {
        g->tint = colors.highlighted;
    } else {
        g->tint = colors.normal;
    }
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    hovered_ = true;
    RefreshTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    hovered_ = false;
    RefreshTint();
}

void Selectable::OnPointerDown(const PointerEvent&) {
    // Only the press is refused; release and exit still clear their flags, so none sticks.
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnSelect() {
    selected_ = true;
    RefreshTint();
}

void Selectable::OnDeselect() {
    selected_ = false;
    RefreshTint();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // Selection is kept, since OnDeselect ends it.
    pressed_ = hovered_ = false;
    RefreshTint();
}

}  // namespace pw
