#pragma once
// `ControlsPanel`: the settings' Controls panel. It lists every action with
// its keys and its pad buttons; pressing an action's row (by pointer, the
// focus's press, the pad's A) waits for the next key, pad button or trigger
// and binds the action to it on that device, unless that is the game's own
// or already bound to another action read in the same place: then a line
// names why and the panel waits on. Escape or the pad's B (or the wait's
// CANCEL) stop waiting. RESET TO DEFAULTS puts back the default bindings,
// the held pull and the usual stick reach. Two more rows: the pull as a
// toggle, and the stick's reach in steps of 25 % from 50 to 200 %.
//
// Bindings live in the world's action layer and the two settings in its
// `pw::AccessSettings` (a change raises `revision`); the controls file saves
// both when they change.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/input/action.hpp"
#include "platform/input/input_bindings.hpp"

namespace pw {
class Slider;
class Text;
class Toggle;
struct BindingSource;
}  // namespace pw

class ControlsPanel : public pw::Component {
  public:
    // The stick slider's steps: a step is this many percent.
    static constexpr int kStickStep = 25;

    // One row of the list: the action and the texts of its key and pad.
    struct Row {
        pw::Action action = pw::Action::Pull;
        pw::Ref<pw::Text> keys;
        pw::Ref<pw::Text> pad;
    };

    pw::Ref<pw::SceneObject> Panel;
    // The box over the panel while an action waits for its key.
    pw::Ref<pw::SceneObject> WaitPanel;
    pw::Ref<pw::Text> WaitText;
    // Why the last key caught was refused; empty when none was.
    pw::Ref<pw::Text> RefusalText;
    // The last change made, under the list.
    pw::Ref<pw::Text> MessageText;
    std::vector<Row> rows;
    pw::Ref<pw::Toggle> PullToggle;
    pw::Ref<pw::Slider> StickSlider;  // in steps of kStickStep percent
    pw::Ref<pw::Text> StickValue;

    ControlsPanel();

    void Open_Controls();
    void Close_Controls();
    // Waits for the key or button to bind `action` to.
    void Rebind(pw::Action action);
    void Cancel_Rebind();
    void Reset_Controls();
    // The toggle and the slider changed.
    void Toggle_Pull();
    void Stick_Sensitivity();

    // The action waiting for its key; none when nothing waits.
    std::optional<pw::Action> waitingFor() const { return waiting_; }

  protected:
    void OnFrame() override;

  private:
    void Caught(const pw::BindingSource& source);
    void StopWaiting();
    // The rows, the toggle and the slider as the live values are.
    void Refresh();
    void SetMessage(pw::Text* text, const std::string& line);

    std::optional<pw::Action> waiting_;
    pw::InputBindings shown_;
    int shownRevision_ = -1;
};
