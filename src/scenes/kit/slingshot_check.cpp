/*
 * Builds the wrong-slingshot panel and wires it to a SlingShotSelected component. The component is
 * made first, then receives the rig's models, the texts, the pictures and the loading cover as
 * each is ready, and the store button calls back into it. The rig must be finished beforehand,
 * because its models are handed over here. Models, pictures and panel are all left inactive:
 * nothing here picks a slingshot or opens the panel.
 */
#include "scenes/kit/slingshot_check.hpp"
#include "scenes/kit/fit_canvas.hpp"

#include "frontend/sling_shot_selected.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/slingshot_models.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes {
namespace {

// Above the match's own interface (start panel, HUD, results).
constexpr int kCheckCanvasOrder = 100;
// The panel's box hides the start panel behind it completely.
const pw::Color kOpaquePanel = pw::Color::FromBytes(24, 36, 58);
const pw::Color kNeededColor = pw::Color::FromBytes(255, 212, 38);

}  // namespace

pw::Ref<SlingShotSelected> BuildSlingshotCheck(pw::World& world, const SlingRig& rig, int mode) {
    auto check = world.CreateObject("SlingShotSelected")->AddComponent<SlingShotSelected>();
    check->mode = mode;
    // BuildSlingshotModels leaves the first model shown, so it is hidden here with the rest. Index
    // i holds model number i + 1; an empty reference is still stored, just not hidden.
    for (std::size_t i = 0; i < rig.models.size(); ++i) {
        check->Slingshot[i] = rig.models[i];
        if (rig.models[i]) rig.models[i]->SetActive(false);
    }

    UiKit ui(world, "SlingshotCanvas", kCheckCanvasOrder);
    ui.canvas()->AddComponent<FitCanvas>();
    auto panel = ui.FullGroup(ui.canvas(), "Error_Panel");
    // The veil takes every press: no stone is thrown under the panel.
    ui.Panel(panel, "Dim", {{0.5f, 0.5f}, {4000, 4000}, {}}, pw::Color(0, 0, 0, 0.6f));
    auto box =
        ui.Panel(panel, "Box", {{0.5f, 0.5f}, {1000, 760}, {}}, kOpaquePanel)->gameObject().self();
    ui.Label(box, "Title", "Wrong Slingshot", {{0.5f, 1.0f}, {900, 90}, {0, -70}}, 60);
    check->Error_Text = ui.Label(box, "Error_Text", "", {{0.5f, 1.0f}, {880, 130}, {0, -185}}, 38);
    // Which slingshot, and whether it is owned already.
    check->Needed_Text = ui.Label(box, "Needed_Text", "", {{0.5f, 1.0f}, {940, 56}, {0, -285}}, 34,
                                  pw::TextAnchor::MiddleCenter, kNeededColor);
    check->Needed_Text->bold = true;
    check->Owned_Text = ui.Label(box, "Owned_Text", "", {{0.5f, 1.0f}, {880, 84}, {0, -360}}, 32);
    // Image1 to Image3 are separate fields, so their addresses go in an array for the loop to fill
    // by index. The pictures share one place in the box and would overlap if two were active at
    // once.
    pw::Ref<pw::SceneObject>* images[] = {&check->Image1, &check->Image2, &check->Image3};
    for (int i = 0; i < 3; ++i) {
        auto picture = ui.Panel(box, "Image" + std::to_string(i + 1),
                                {{0.5f, 1.0f}, {150, 150}, {0, -490}}, SlingshotColor(i + 1));
        picture->texture = SlingshotPicture(world);
        picture->type = pw::UiImage::Type::Simple;
        picture->raycastTarget = false;
        picture->gameObject().SetActive(false);
        *images[i] = picture->gameObject().self();
    }
    // An open panel while shown: the keyboard focus walks it.
    panel->AddComponent<pw::StackedPanel>();
    ui.Button(box, "Go_To_Store", "GO TO STORE", {{0.5f, 0.0f}, {420, 100}, {0, 80}},
              Bind(check, &SlingShotSelected::Go_To_Store));
    panel->SetActive(false);
    check->Error_Panel = panel;

    check->LoadingScreen = ui.LoadingCover(ui.canvas());
    return check;
}

}  // namespace scenes
