#include "platform/ui/button.hpp"

namespace pw {

void Button::Click() {
    if (!IsInteractable()) return;
    // A copy: an action may change the list (or remove this button).
    const auto actions = onClick;
    for (const auto& action : actions) {
        if (action) action();
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace pw
