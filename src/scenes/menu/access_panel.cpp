#include "scenes/menu/access_panel.hpp"

#include <algorithm>
#include <string>

#include "platform/core/access_settings.hpp"
#include "platform/core/scene_object.hpp"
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
// asked for, and, when the window cannot hold it, the size in force.
class ScaleLine : public pw::Component {
  public:
    pw::Ref<pw::Text> text;
    pw::Ref<FitCanvas> canvas;

  protected:
    void OnFrame() override {
        if (!text) return;
        const int asked = world().Service<pw::AccessSettings>().interfaceScale;
        std::string line = "Interface size " + std::to_string(asked) + " %";
        if (const FitCanvas* fit = canvas.get()) {
            const int shown = static_cast<int>(fit->effectiveScale() * 100.0f + 0.5f);
            if (shown < asked) line += " (" + std::to_string(shown) + " % fits this window)";
        }
        text->text = line;
    }
};

void StepScale(pw::World& world, int by) {
    auto& access = world.Service<pw::AccessSettings>();
    const int next = std::clamp(access.interfaceScale + by, pw::AccessSettings::kMinInterfaceScale,
                                pw::AccessSettings::kMaxInterfaceScale);
    if (next == access.interfaceScale) return;
    access.interfaceScale = next;
    ++access.revision;
}

// A toggle row that writes one of the access settings' switches. The whole
// row (box and words) is the toggle, so it takes the press and the focus
// under its own name.
void SwitchRow(UiKit& ui, const pw::Ref<pw::SceneObject>& box, const char* name,
               const char* label, float y, bool pw::AccessSettings::*field) {
    auto row = ui.Panel(box, name, {{0.5f, 1.0f}, {640, 64}, {0, y}}, pw::Color(0, 0, 0, 0));
    auto object = row->gameObject().self();
    auto tick =
        ui.Panel(object, "Background", {{0.0f, 0.5f}, {56, 56}, {28, 0}}, palette::kField);
    tick->raycastTarget = false;
    auto check = ui.Panel(tick->gameObject().self(), "Checkmark", {{0.5f, 0.5f}, {34, 34}, {}},
                          palette::kFill);
    check->raycastTarget = false;
    ui.Label(object, "Label", label, {{0.0f, 0.5f}, {560, 56}, {360, 0}}, 38,
             pw::TextAnchor::MiddleLeft);
    auto toggle = object->AddComponent<pw::Toggle>();
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(box->world().Service<pw::AccessSettings>().*field);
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

    auto line = ui.Label(box, kScaleText, "", {{0.5f, 1.0f}, {900, 56}, {0, -160}}, 38);
    auto shown = box->AddComponent<ScaleLine>();
    shown->text = line;
    shown->canvas = ui.canvas()->GetComponent<FitCanvas>();
    const pw::Ref<pw::SceneObject> weakBox = box;
    const auto step = [weakBox](int by) {
        return [weakBox, by] {
            if (weakBox) StepScale(weakBox->world(), by);
        };
    };
    MenuButton(ui, box, kScaleSmaller, "SMALLER", {{0.5f, 1.0f}, {300, 90}, {-170, -250}},
               step(-kInterfaceScaleStep));
    MenuButton(ui, box, kScaleLarger, "LARGER", {{0.5f, 1.0f}, {300, 90}, {170, -250}},
               step(kInterfaceScaleStep));

    SwitchRow(ui, box, kColourBlindToggle, "Colour-blind colours", -370,
              &pw::AccessSettings::colourBlindPalette);
    SwitchRow(ui, box, kReduceFlashingToggle, "Reduce flashing", -460,
              &pw::AccessSettings::reduceFlashing);
    SwitchRow(ui, box, kCameraShakeToggle, "Camera shake", -550, &pw::AccessSettings::cameraShake);

    const pw::Ref<pw::SceneObject> weakPanel = panel;
    const auto close = [weakPanel] {
        if (weakPanel) weakPanel->SetActive(false);
    };
    MenuButton(ui, box, kAccessBack, "BACK", {{0.5f, 0.0f}, {320, 100}, {0, 90}}, close);
    StackPanel(panel, close);
    panel->SetActive(false);

    MenuButton(ui, settingsBox, kAccessOpen, "ACCESSIBILITY", place, [weakPanel] {
        if (weakPanel) weakPanel->SetActive(true);
    });
}

}  // namespace scenes::menu
