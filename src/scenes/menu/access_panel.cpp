/*
 * Builds the accessibility page, hidden, and the button that shows it. The buttons and switches
 * write straight into the world's AccessSettings and raise the revision only when a value really
 * changes. They do not touch the size text: ScaleLine reads the settings and the canvas scale back
 * each frame and rewrites its two lines when they differ. The handlers keep refs to the box, the
 * panel or the toggle and test them before use.
 */
#include "scenes/menu/access_panel.hpp"

#include <algorithm>
#include <string>

#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/fit_canvas.hpp"
#include "scenes/menu/menu_parts.hpp"

namespace scenes::menu {
namespace {

constexpr pw::Vector2 kBoxSize{1000, 820};

// Keeps the size line saying what the interface is drawn at: the size
// asked for, and, when the window cannot hold it, what it holds: panels
// like this one may grow where the screen's own layout cannot.
class ScaleLine : public pw::Component {
  public:
    pw::Ref<pw::Text> text;
    pw::Ref<pw::Text> note;  // what the window holds, when less than asked
    // When this is empty the note stays blank and only the size asked for is shown.
    pw::Ref<FitCanvas> canvas;
    pw::Ref<pw::SceneObject> box;

  protected:
    void OnFrame() override {
        const int asked = world().Service<pw::AccessSettings>().interfaceScale;
        std::string note;
        if (const FitCanvas* fit = canvas.get()) {
            // The box's own scale comes on top of the canvas scale. With the canvas at 1.0 and the
            // box at 1.25, screen is 100 and panel 125: asking for 150 gives "This window holds
            // 125 %", asking for 125 gives the "Panels only" line, and asking for 100 gives no
            // note.
            const float grown = box ? box->transform().localScale().x : 1.0f;
            const int screen = Percent(fit->effectiveScale());
            const int panel = Percent(fit->effectiveScale() * grown);
            if (panel < asked) {
                note = "This window holds " + std::to_string(panel) + " %";
            } else if (screen < asked) {
                note = "Panels only: the screen stays at " + std::to_string(screen) + " %";
            }
        }
        Set(text, "Interface size " + std::to_string(asked) + " %");
        // The local string hides the member of the same name, hence this->.
        Set(this->note, note);
    }

  private:
    // Rounds to the nearest percent. Plain truncation could turn 1.2499 into 124 and bring up a
    // note although 125 was reached.
    static int Percent(float share) { return static_cast<int>(share * 100.0f + 0.5f); }
    static void Set(const pw::Ref<pw::Text>& label, const std::string& line) {
        // Assigns only when the words differ, so an unchanged line is not written again every
        // frame.
        if (label && label->text != line) label->text = line;
    }
};

void StepScale(pw::World& world, int by) {
    auto& access = world.Service<pw::AccessSettings>();
    const int next = std::clamp(access.interfaceScale + by, pw::AccessSettings::kMinInterfaceScale,
                                pw::AccessSettings::kMaxInterfaceScale);
    // At either limit the clamp gives back the current size, and the revision must not rise for a
    // press that changed nothing.
    if (next == access.interfaceScale) return;
    access.interfaceScale = next;
    ++access.revision;
}

// A toggle row that writes one of the access settings' switches. The whole
// row (box and words) is the toggle, so it takes the press and the focus
// under its own name.
void SwitchRow(UiKit& ui, const pw::Ref<pw::SceneObject>& box, const char* name, const char* label,
               float y, bool pw::AccessSettings::*field) {
    // Fully clear, yet still a press target. The tick box and the check mark inside it are not, so
    // a press on them goes to the row.
    auto row = ui.Panel(box, name, {{0.5f, 1.0f}, {640, 64}, {0, y}}, pw::Color(0, 0, 0, 0));
    auto object = row->gameObject().self();
    auto tick = ui.Panel(object, "Background", {{0.0f, 0.5f}, {56, 56}, {28, 0}}, palette::kField);
    tick->raycastTarget = false;
    auto check = ui.Panel(tick->gameObject().self(), "Checkmark", {{0.5f, 0.5f}, {34, 34}, {}},
                          palette::kFill);
    check->raycastTarget = false;
    ui.Label(object, "Label", label, {{0.0f, 0.5f}, {560, 56}, {360, 0}}, 38,
             pw::TextAnchor::MiddleLeft);
    auto toggle = object->AddComponent<pw::Toggle>();
    toggle->graphic = check;
    // Shows the stored value before the listener is added, so building the page does not count as
    // a change.
    toggle->SetIsOnWithoutNotify(box->world().Service<pw::AccessSettings>().*field);
    // The member pointer picks which switch this row writes, so one handler serves all three rows.
    // The settings are looked up again at each press.
    toggle->onValueChanged.push_back([weak = toggle, field](bool on) {
        if (!weak) return;
        auto& access = weak->world().Service<pw::AccessSettings>();
        if (access.*field == on) return;
        access.*field = on;
        ++access.revision;
    });
}

}  // namespace

void AddAccessPanel(UiKit& ui, const pw::Ref<pw::SceneObject>& settingsBox, const Place& place) {
    auto panel = ui.FullGroup(ui.canvas(), kAccessPanel);
    Veil(ui, panel);
    auto box =
        ui.Panel(panel, "Box", {{0.5f, 0.5f}, kBoxSize, {}}, palette::kDialog)->gameObject().self();
    ui.Label(box, "Title", "Accessibility", {{0.5f, 1.0f}, {kBoxSize.x - 60, 90}, {0, -70}}, 60)
        ->bold = true;

    auto shown = box->AddComponent<ScaleLine>();
    shown->text = ui.Label(box, kScaleText, "", {{0.5f, 1.0f}, {900, 56}, {0, -150}}, 38);
    shown->note = ui.Label(box, kScaleNote, "", {{0.5f, 1.0f}, {900, 44}, {0, -200}}, 30,
                           pw::TextAnchor::MiddleCenter, palette::kButton);
    // The canvas needs its FitCanvas before this call; one added later would not be picked up.
    shown->canvas = ui.canvas()->GetComponent<FitCanvas>();
    shown->box = box;
    const pw::Ref<pw::SceneObject> weakBox = box;
    // Makes a press handler for a given step; the world is reached through the box when the press
    // comes.
    const auto step = [weakBox](int by) {
        return [weakBox, by] {
            if (weakBox) StepScale(weakBox->world(), by);
        };
    };
    MenuButton(ui, box, kScaleSmaller, "SMALLER", {{0.5f, 1.0f}, {300, 90}, {-170, -280}},
               step(-kInterfaceScaleStep));
    MenuButton(ui, box, kScaleLarger, "LARGER", {{0.5f, 1.0f}, {300, 90}, {170, -280}},
               step(kInterfaceScaleStep));

    SwitchRow(ui, box, kColourBlindToggle, "Colour-blind colours", -390,
              &pw::AccessSettings::colourBlindPalette);
    SwitchRow(ui, box, kReduceFlashingToggle, "Reduce flashing", -475,
              &pw::AccessSettings::reduceFlashing);
    SwitchRow(ui, box, kCameraShakeToggle, "Camera shake", -560, &pw::AccessSettings::cameraShake);

    const pw::Ref<pw::SceneObject> weakPanel = panel;
    // Shared by the BACK button and StackPanel, so both ways out do the same.
    const auto close = [weakPanel] {
        if (weakPanel) weakPanel->SetActive(false);
    };
    MenuButton(ui, box, kAccessBack, "BACK", {{0.5f, 0.0f}, {320, 100}, {0, 90}}, close);
    StackPanel(panel, close);
    panel->SetActive(false);

    // Lives in the settings box, outside the hidden page, so it can be pressed while the page is
    // closed.
    MenuButton(ui, settingsBox, kAccessOpen, "ACCESSIBILITY", place, [weakPanel] {
        if (weakPanel) weakPanel->SetActive(true);
    });
}

}  // namespace scenes::menu
