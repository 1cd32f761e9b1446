/*
 * Lets the player rebind actions and change two access settings, with `waiting_` as the one piece
 * of state that decides what a caught key means. Rebind sets it and starts the key capture;
 * OnFrame then polls the capture and hands a catch to Caught, which cancels, refuses or binds it.
 * The wait ends through StopWaiting, which clears the action, stops the capture and hides the box
 * together. The live values stay in the action layer and the access settings. `shown_` and
 * `shownRevision_` only remember what the widgets last displayed, so that OnFrame redraws when the
 * two differ.
 */
#include "frontend/controls_panel.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/access_settings.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/input/binding_rules.hpp"
#include "platform/ui/key_capture.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"

namespace {

void Show(const pw::Ref<pw::SceneObject>& object, bool on) {
    if (pw::SceneObject* o = object.get()) o->SetActive(on);
}

}  // namespace

ControlsPanel::ControlsPanel() {
    Expose("Open_Controls", &ControlsPanel::Open_Controls);
    Expose("Close_Controls", &ControlsPanel::Close_Controls);
    Expose("Cancel_Rebind", &ControlsPanel::Cancel_Rebind);
    Expose("Reset_Controls", &ControlsPanel::Reset_Controls);
}

void ControlsPanel::Open_Controls() {
    // A wait left from before is dropped first, so the panel opens on the list and not under the
    // wait box.
    StopWaiting();
    SetMessage(MessageText.get(), "");
    Refresh();
    Show(Panel, true);
}

void ControlsPanel::Close_Controls() {
    StopWaiting();
    Show(Panel, false);
}

// Calling this during a wait replaces the action and starts the capture again; nothing is bound
// until Caught accepts a source.
void ControlsPanel::Rebind(pw::Action action) {
    waiting_ = action;
    world().Service<pw::KeyCapture>().Start();
    if (pw::Text* t = WaitText.get())
        t->text = std::string("Press a key or a pad button for ") + pw::ActionLabel(action);
    SetMessage(RefusalText.get(), "");
    Show(WaitPanel, true);
    pw::Log::Info(std::string("controls: waiting for a key for ") + pw::ActionName(action));
}

void ControlsPanel::Cancel_Rebind() {
    if (!waiting_) return;
    // The action is logged before StopWaiting, which empties `waiting_`; the guard above keeps
    // this read from an empty optional.
    pw::Log::Info(std::string("controls: rebinding ") + pw::ActionName(*waiting_) + " cancelled");
    StopWaiting();
}

void ControlsPanel::StopWaiting() {
    waiting_.reset();
    world().Service<pw::KeyCapture>().Stop();
    Show(WaitPanel, false);
}

void ControlsPanel::Reset_Controls() {
    StopWaiting();
    pw::Actions& actions = world().actions();
    pw::InputBindings defaults = pw::DefaultBindings();
    // The drag binding is carried over from the live set, so a reset leaves it as it was.
    defaults.drag = actions.bindings().drag;
    actions.SetBindings(defaults);
    pw::AccessSettings& access = world().Service<pw::AccessSettings>();
    // A freshly built settings object supplies the usual values, so they are not repeated here.
    const pw::AccessSettings usual;
    access.togglePull = usual.togglePull;
    access.stickSensitivity = usual.stickSensitivity;
    // The settings are plain fields, so those who watch them notice a change only by this number.
    // Every write to them in this panel must raise it.
    access.revision += 1;
    Refresh();
    SetMessage(MessageText.get(), "Back to the default controls");
    pw::Log::Info("controls: reset to the defaults");
}

void ControlsPanel::Toggle_Pull() {
    const pw::Toggle* toggle = PullToggle.get();
    pw::AccessSettings& access = world().Service<pw::AccessSettings>();
    // A toggle that already agrees with the setting is no change: the revision stays put and
    // nothing is logged.
    if (!toggle || toggle->isOn() == access.togglePull) return;
    access.togglePull = toggle->isOn();
    access.revision += 1;
    pw::Log::Info(std::string("controls: pull ") + (access.togglePull ? "toggles" : "is held"));
}

void ControlsPanel::Stick_Sensitivity() {
    const pw::Slider* slider = StickSlider.get();
    if (!slider) return;
    pw::AccessSettings& access = world().Service<pw::AccessSettings>();
    // The slider counts steps, not percent: a value of 5 becomes 5 * 25 = 125 %. Rounding comes
    // before the multiplication, so the result is a whole step unless the clamp moves it to a
    // limit.
    const int percent = std::clamp(static_cast<int>(std::lround(slider->value())) * kStickStep,
                                   pw::AccessSettings::kMinStickSensitivity,
                                   pw::AccessSettings::kMaxStickSensitivity);
    // The label is written before the test for a change, so it matches the slider even when the
    // percentage is the stored one.
    if (pw::Text* t = StickValue.get()) t->text = std::to_string(percent) + " %";
    if (percent == access.stickSensitivity) return;
    access.stickSensitivity = percent;
    access.revision += 1;
    pw::Log::Info("controls: stick reach " + std::to_string(percent) + " %");
}

void ControlsPanel::OnFrame() {
    if (waiting_) {
        if (const auto caught = world().Service<pw::KeyCapture>().Take()) Caught(*caught);
    }
    const pw::AccessSettings& access = world().Service<pw::AccessSettings>();
    // Bindings are compared by value and settings by revision, so a change made outside this panel
    // also reaches the rows.
    if (world().actions().bindings() != shown_ || access.revision != shownRevision_) Refresh();
}

void ControlsPanel::Caught(const pw::BindingSource& source) {
    if (!waiting_) return;
    // A copy is kept because StopWaiting clears `waiting_` before the message and the log line
    // name the action.
    const pw::Action action = *waiting_;
    // Escape and the pad's B are how a player gets out of the wait.
    const bool cancel =
        (source.kind == pw::BindingSource::Kind::Key && source.key == pw::Key::Escape) ||
        (source.kind == pw::BindingSource::Kind::PadButton && source.button == pw::PadButton::B);
    // This comes before any attempt to bind, so Escape and the pad's B cannot be bound from this
    // panel.
    if (cancel) {
        Cancel_Rebind();
        return;
    }
    // The rebind is tried on a copy, which goes to the action layer only when it was accepted; a
    // refusal leaves the live bindings alone.
    pw::InputBindings bindings = world().actions().bindings();
    const pw::RebindOutcome outcome = pw::Rebind(bindings, action, source);
    if (!outcome.done) {
        // Refused: the line says why, and the wait goes on for another.
        SetMessage(RefusalText.get(), outcome.refusal);
        // `waiting_` is still set, so with the capture started again the next press comes back
        // here for the same action.
        world().Service<pw::KeyCapture>().Start();
        pw::Log::Info(std::string("controls: ") + pw::ActionName(action) + " not bound to " +
                      pw::SourceLabel(source) + ": " + outcome.refusal);
        return;
    }
    world().actions().SetBindings(bindings);
    StopWaiting();
    Refresh();
    SetMessage(MessageText.get(),
               std::string(pw::ActionLabel(action)) + ": " + pw::SourceLabel(source));
    pw::Log::Info(std::string("controls: ") + pw::ActionName(action) + " bound to " +
                  pw::SourceLabel(source));
}

void ControlsPanel::Refresh() {
    const pw::InputBindings& bindings = world().actions().bindings();
    for (const Row& row : rows) {
        if (pw::Text* t = row.keys.get()) t->text = pw::KeysLabel(bindings, row.action);
        if (pw::Text* t = row.pad.get()) t->text = pw::PadLabel(bindings, row.action);
    }
    const pw::AccessSettings& access = world().Service<pw::AccessSettings>();
    if (pw::Toggle* toggle = PullToggle.get()) toggle->SetIsOnWithoutNotify(access.togglePull);
    // Only the displayed number is clamped; the stored setting is not changed by a redraw. At 125
    // % the slider is set to 125 / 25 = 5.
    const int percent =
        std::clamp(access.stickSensitivity, pw::AccessSettings::kMinStickSensitivity,
                   pw::AccessSettings::kMaxStickSensitivity);
    if (pw::Slider* slider = StickSlider.get())
        slider->SetValueWithoutNotify(static_cast<float>(percent) / kStickStep);
    if (pw::Text* t = StickValue.get()) t->text = std::to_string(percent) + " %";
    // These two record what was just drawn. Without them OnFrame would see a difference and redraw
    // on every frame.
    shown_ = bindings;
    shownRevision_ = access.revision;
}

void ControlsPanel::SetMessage(pw::Text* text, const std::string& line) {
    if (text) text->text = line;
}
