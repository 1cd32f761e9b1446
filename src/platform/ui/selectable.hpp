#pragma once
// The base of the interactive controls (button, slider, toggle, drop-down,
// input field): the interactable flag and the colour tint of the target
// graphic for the normal, highlighted (pointer over or selected), pressed
// and disabled states.

#include "platform/core/color.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_handler.hpp"

namespace pw {

class Selectable : public Component, public PointerHandler {
  public:
    struct Colors {
        Color normal = Color::white();
        Color highlighted = Color::FromBytes(245, 245, 245);
        Color pressed = Color::FromBytes(200, 200, 200);
        Color disabled = Color::FromBytes(200, 200, 200, 128);
    };

    // The graphic tinted by the state; the graphic on this object when unset.
    Ref<Graphic> targetGraphic;
    Colors colors;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable and live (enabled on an active object).
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    bool isHovered() const { return hovered_; }
    bool isSelected() const { return selected_; }

    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    // Applies the tint of the current state.
    void RefreshTint();
    Graphic* target() const;

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    bool selected_ = false;
};

}  // namespace pw
