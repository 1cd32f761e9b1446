#pragma once
// Pointer hooks of interface components. The UiSystem sends each one to the
// nearest live component implementing this interface on the object under the
// pointer or above it, so a label inside a button passes presses to the button.
//
// A press goes to the handler under the pointer; its drags and its release go
// to that same handler wherever the pointer is; the click follows the release
// only when the release is over the same handler.

#include "platform/ui/pointer_event.hpp"

namespace pw {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;

    virtual void OnPointerEnter(const PointerEvent& /*event*/) {}
    virtual void OnPointerExit(const PointerEvent& /*event*/) {}
    virtual void OnPointerDown(const PointerEvent& /*event*/) {}
    virtual void OnPointerUp(const PointerEvent& /*event*/) {}
    virtual void OnPointerClick(const PointerEvent& /*event*/) {}
    virtual void OnDrag(const PointerEvent& /*event*/) {}
    // The object became, or stopped being, the UiSystem's selected element.
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace pw
