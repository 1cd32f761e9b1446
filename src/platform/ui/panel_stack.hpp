#pragma once
// The panels open over a screen, in the order they opened, so a back key
// (Escape, the phone's Back button) has one meaning: close the top one.
//
// A panel carries a StackedPanel on its root object. It joins the world's
// PanelStack (`world.Service<pw::PanelStack>()`) when the object becomes
// active and leaves when it is hidden or goes away, whoever shows or hides
// it, so the stack never needs to be told separately.

#include <functional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace pw {

class Selectable;
class SceneObject;

class StackedPanel : public Component {
  public:
    // Where the keyboard focus walks while the panel is on top: the panel's
    // own object when empty (a drop-down's blocker names its list).
    Ref<SceneObject> focusArea;
    // The widget the keyboard focus starts on when the panel opens; the
    // first in reading order when empty.
    Ref<Selectable> firstFocus;

    // What the panel's own back button does. Empty for a panel the back key
    // cannot close (a loading cover): on top, it takes the key and nothing
    // happens.
    std::function<void()> back;

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

class PanelStack {
  public:
    void Push(const Ref<StackedPanel>& panel);
    void Remove(const StackedPanel& panel);
    // The open panel that opened last; null when none is open.
    StackedPanel* Top();
    // Runs the top panel's back action. False, doing nothing, when no panel
    // is open.
    bool CloseTop();

  private:
    std::vector<Ref<StackedPanel>> open_;
};

}  // namespace pw
