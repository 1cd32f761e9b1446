#pragma once
// A button: a press and a release over it run every onClick action, in order.

#include <functional>
#include <vector>

#include "platform/ui/selectable.hpp"

namespace pw {

class Button : public Selectable {
  public:
    std::vector<std::function<void()>> onClick;

    // Runs the actions as a click would (nothing when not interactable).
    void Click();

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace pw
