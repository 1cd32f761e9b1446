#pragma once
// An on/off switch: a click flips it; its checkmark graphic shows while on.

#include <functional>
#include <vector>

#include "platform/ui/selectable.hpp"

namespace pw {

class Toggle : public Selectable {
  public:
    // Shown while on (its fadeAlpha is set to 1 or 0).
    Ref<Graphic> graphic;
    std::vector<std::function<void(bool)>> onValueChanged;

    bool isOn() const { return isOn_; }
    // Fires onValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent& event) override;

  protected:
    void OnEnable() override;

  private:
    void Set(bool on, bool notify);
    void RefreshGraphic();

    bool isOn_ = true;
};

}  // namespace pw
