/*
 * Lays out the controls page and hands its widgets to a ControlsPanel component, whose methods
 * answer the presses. AddControlsPanel makes the root and the component first, because the rows,
 * buttons and sliders are bound to that component. It then adds two columns of action rows, the
 * pull toggle and stick slider under them, the bottom buttons and the dialog that waits for a key.
 * The root is hidden last, and the component goes back to the caller.
 */
#include "scenes/menu/controls_panel.hpp"

#include <string>

#include "frontend/controls_panel.hpp"
#include "platform/core/access_settings.hpp"
#include "platform/input/binding_rules.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/panel_stack.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/menu/menu_parts.hpp"

namespace scenes::menu {
namespace {

// The box reaches 820 to each side of its centre. Columns 780 wide centred at -410 and 410 cover
// -800 to -20 and 20 to 800, which leaves a margin of 20 at the edges.
constexpr float kBoxWidth = 1640, kBoxHeight = 1000;
// Two columns of rows: the match's actions on the left, the menus' on the right.
constexpr float kColumnX = 410, kRowWidth = 780, kRowHeight = 56, kRowStep = 64;
// Measured down from the top edge of the box, so lower rows have more negative values.
constexpr float kFirstRowY = -215;
constexpr float kRowFont = 30;
// Inside a row, from its left edge: the action, its keys, its pad.
constexpr float kLabelLeft = 20, kLabelWidth = 290;
// Centres, not left edges, unlike kLabelLeft. The label covers 20 to 310, the keys 320 to 520 and
// the pad 520 to 770, all inside the row's 780; widening one means moving its neighbours.
constexpr float kKeysCentre = 420, kKeysWidth = 200;
constexpr float kPadCentre = 645, kPadWidth = 250;
const pw::Color kRefusalColor = pw::Color::FromBytes(255, 170, 120);

// The order here is the order of the rows on screen and in the component's row list, with this
// column first.
constexpr pw::Action kMatchColumn[] = {
    pw::Action::Pull,     pw::Action::AimUp, pw::Action::AimDown, pw::Action::AimLeft,
    pw::Action::AimRight, pw::Action::View,  pw::Action::Pause};
// With eight entries this is the longer column, and the settings row below is placed for eight
// rows. A ninth would run into it unless that count is raised too.
constexpr pw::Action kMenuColumn[] = {
    pw::Action::Back,      pw::Action::FocusNext, pw::Action::FocusPrev,  pw::Action::FocusUp,
    pw::Action::FocusDown, pw::Action::FocusLeft, pw::Action::FocusRight, pw::Action::Press};

void Headings(UiKit& ui, const pw::Ref<pw::SceneObject>& box, float x, const char* title) {
    // x is the column's centre, while the offsets inside a row count from its left edge. For x =
    // -410 the left edge is -800, and the action heading has its centre at -800 + 20 + 145 = -635.
    const float left = x - kRowWidth / 2;
    const float y = kFirstRowY + 62;
    ui.Label(box, std::string("Heading") + title, title,
             {{0.5f, 1.0f}, {kLabelWidth, 44}, {left + kLabelLeft + kLabelWidth / 2, y}}, 30,
             pw::TextAnchor::MiddleLeft, palette::kButton);
    ui.Label(box, std::string("HeadingKey") + title, "KEY",
             {{0.5f, 1.0f}, {kKeysWidth, 44}, {left + kKeysCentre, y}}, 30,
             pw::TextAnchor::MiddleCenter, palette::kButton);
    ui.Label(box, std::string("HeadingPad") + title, "PAD",
             {{0.5f, 1.0f}, {kPadWidth, 44}, {left + kPadCentre, y}}, 30,
             pw::TextAnchor::MiddleCenter, palette::kButton);
}

ControlsPanel::Row ActionRow(UiKit& ui, const pw::Ref<pw::SceneObject>& box,
                             const pw::Ref<ControlsPanel>& panel, pw::Action action, float x,
                             float y) {
    const std::string name = std::string("Bind_") + pw::ActionName(action);
    // The whole row is one button. Its own caption stays empty, because the words go into three
    // separate labels laid over it.
    auto button = MenuButton(ui, box, name, "", {{0.5f, 1.0f}, {kRowWidth, kRowHeight}, {x, y}},
                             [panel, action] {
                                 // The row only passes on its action; the ref is tested at the
                                 // press, so a panel that no longer exists is left alone.
                                 if (ControlsPanel* p = panel.get()) p->Rebind(action);
                             });
    // Recolours the row after MenuButton has made it, so that the long rows look like tracks and
    // not like ordinary buttons.
    if (pw::UiImage* face = button->gameObject().GetComponent<pw::UiImage>().get())
        face->color = palette::kTrack;
    auto row = button->gameObject().self();
    // Adds one label to the row, with `centre` counted from the row's left edge. The part is
    // appended to the row's name, so the labels of different actions have different names.
    const auto text = [&](const char* part, std::string words, float centre, float width,
                          pw::TextAnchor anchor) {
        auto label = ui.Label(row, name + part, std::move(words),
                              {{0.0f, 0.5f}, {width, kRowHeight}, {centre, 0}}, kRowFont, anchor);
        label->raycastTarget = false;
        return label;
    };
    text("Label", pw::ActionLabel(action), kLabelLeft + kLabelWidth / 2, kLabelWidth,
         pw::TextAnchor::MiddleLeft);
    // Carries the action together with its key and pad texts, which start empty. The action's own
    // label is not kept, as its words are set once here.
    ControlsPanel::Row made;
    made.action = action;
    made.keys = text("Keys", "", kKeysCentre, kKeysWidth, pw::TextAnchor::MiddleCenter);
    made.pad = text("Pad", "", kPadCentre, kPadWidth, pw::TextAnchor::MiddleCenter);
    made.keys->bold = made.pad->bold = true;
    return made;
}

// The wait for a key: over the panel, with what it waits for, why the last
// key was refused, and CANCEL.
void BuildWait(UiKit& ui, const pw::Ref<pw::SceneObject>& root, ControlsPanel& controls) {
    // The handlers need a ref to the component, and only a plain reference was passed in.
    const auto ref = controls.self<ControlsPanel>();
    // A child of the page's root, so hiding the page hides the dialog too.
    auto wait = ui.FullGroup(root, "RebindPanel");
    Veil(ui, wait, 0.45f);
    auto box = ui.Panel(wait, "Box", {{0.5f, 0.5f}, {1300, 480}, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    controls.WaitText = ui.Label(box, "RebindText", "", {{0.5f, 1.0f}, {1220, 70}, {0, -80}}, 44);
    ui.Label(box, "RebindHint", "ESC or B cancels", {{0.5f, 1.0f}, {1220, 50}, {0, -150}}, 34);
    controls.RefusalText = ui.Label(box, "RebindRefusal", "", {{0.5f, 1.0f}, {1220, 60}, {0, -225}},
                                    38, pw::TextAnchor::MiddleCenter, kRefusalColor);
    auto cancel =
        MenuButton(ui, box, "Cancel_Rebind", "CANCEL", {{0.5f, 0.0f}, {300, 100}, {0, 80}},
                   Bind(ref, &ControlsPanel::Cancel_Rebind));
    auto stacked = wait->AddComponent<pw::StackedPanel>();
    // Going back does the same as pressing CANCEL, so the wait has one way of being called off.
    stacked->back = Bind(ref, &ControlsPanel::Cancel_Rebind);
    // Names CANCEL as the first focus, so the dialog can be left without a pointer.
    stacked->firstFocus = cancel;
    wait->SetActive(false);
    controls.WaitPanel = wait;
}

// The pull as a toggle: the whole row takes the press.
pw::Ref<pw::Toggle> PullToggleRow(UiKit& ui, const pw::Ref<pw::SceneObject>& box, float x,
                                  float y) {
    // Clear but still a press target; the box, the mark and the words on it let presses through to
    // the row.
    auto row = ui.Panel(box, "togglePull", {{0.5f, 1.0f}, {kRowWidth, kRowHeight}, {x, y}},
                        pw::Color(0, 0, 0, 0));
    auto rowObject = row->gameObject().self();
    auto tick = ui.Panel(rowObject, "togglePullBox", {{0.0f, 0.5f}, {48, 48}, {kLabelLeft + 24, 0}},
                         palette::kField);
    tick->raycastTarget = false;
    auto check = ui.Panel(tick->gameObject().self(), "togglePullCheck",
                          {{0.5f, 0.5f}, {30, 30}, {}}, palette::kFill);
    check->raycastTarget = false;
    // The tick box covers 20 to 68, so the words begin at 90. They are 680 wide with their centre
    // at 430 and end at 770, 10 short of the row's edge.
    const float textLeft = kLabelLeft + 70;
    auto label = ui.Label(rowObject, "togglePullLabel", "Press to pull, press again to throw",
                          {{0.0f, 0.5f},
                           {kRowWidth - textLeft - 10, kRowHeight},
                           {textLeft + (kRowWidth - textLeft - 10) / 2, 0}},
                          kRowFont, pw::TextAnchor::MiddleLeft);
    label->raycastTarget = false;
    // Neither a state nor a listener is set here; AddControlsPanel adds the listener once it has
    // stored the toggle.
    auto toggle = rowObject->AddComponent<pw::Toggle>();
    toggle->graphic = check;
    return toggle;
}

}  // namespace

pw::Ref<ControlsPanel> AddControlsPanel(UiKit& ui, const pw::Ref<pw::SceneObject>& settingsBox,
                                        const Place& place) {
    auto root = ui.FullGroup(ui.canvas(), "ControlsPanel");
    // Added before anything else on the page, since each handler below is bound to it.
    auto controls = root->AddComponent<ControlsPanel>();
    controls->Panel = root;
    MenuButton(ui, settingsBox, "Open_Controls", "CONTROLS", place,
               Bind(controls, &ControlsPanel::Open_Controls));

    Veil(ui, root);
    auto box = ui.Panel(root, "Box", {{0.5f, 0.5f}, {kBoxWidth, kBoxHeight}, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    auto title =
        ui.Label(box, "Title", "Controls", {{0.5f, 1.0f}, {kBoxWidth - 60, 90}, {0, -60}}, 60);
    title->bold = true;

    Headings(ui, box, -kColumnX, "IN A MATCH");
    Headings(ui, box, kColumnX, "IN MENUS");
    float y = kFirstRowY;
    for (const pw::Action action : kMatchColumn) {
        controls->rows.push_back(ActionRow(ui, box, controls, action, -kColumnX, y));
        y -= kRowStep;
    }
    // The second column starts again at the top, level with the first.
    y = kFirstRowY;
    for (const pw::Action action : kMenuColumn) {
        controls->rows.push_back(ActionRow(ui, box, controls, action, kColumnX, y));
        y -= kRowStep;
    }

    // Under the lists: the toggled pull on the left, the stick's reach on the right.
    const float settingsY = kFirstRowY - kRowStep * 8 - 20;
    // settingsY is -215 - 8 * 64 - 20 = -747, below the eighth row, whose centre is at -663.
    controls->PullToggle = PullToggleRow(ui, box, -kColumnX, settingsY);
    controls->PullToggle->onValueChanged.push_back(
        BindIgnoring<bool>(controls, &ControlsPanel::Toggle_Pull));
    // The right column's left edge, 20. From there the label covers 40 to 270, the slider 310 to
    // 640 and the value 665 to 795.
    const float columnLeft = kColumnX - kRowWidth / 2;
    ui.Label(box, "stickSensitivityLabel", "Stick reach",
             {{0.5f, 1.0f}, {230, kRowHeight}, {columnLeft + kLabelLeft + 115, settingsY}},
             kRowFont, pw::TextAnchor::MiddleLeft);
    // The slider counts in steps of kStickStep, not in raw sensitivity, so the limits and the
    // value are all divided by it. It starts at the default of a fresh AccessSettings, not at the
    // world's current setting.
    controls->StickSlider = ui.Slider(
        box, "stickSensitivitySlider",
        {{0.5f, 1.0f}, {330, 34}, {columnLeft + 290 + 165, settingsY}},
        static_cast<float>(pw::AccessSettings::kMinStickSensitivity / ControlsPanel::kStickStep),
        static_cast<float>(pw::AccessSettings::kMaxStickSensitivity / ControlsPanel::kStickStep),
        static_cast<float>(pw::AccessSettings{}.stickSensitivity / ControlsPanel::kStickStep));
    // Whole numbers make one notch of the slider equal to one kStickStep.
    controls->StickSlider->SetWholeNumbers(true);
    controls->StickSlider->onValueChanged.push_back(
        BindIgnoring<float>(controls, &ControlsPanel::Stick_Sensitivity));
    controls->StickValue =
        ui.Label(box, "stickSensitivityValue", "100 %",
                 {{0.5f, 1.0f}, {130, kRowHeight}, {columnLeft + 710, settingsY}}, kRowFont);

    controls->MessageText = ui.Label(
        box, "ControlsMessage", "", {{0.5f, 1.0f}, {kBoxWidth - 100, 50}, {0, settingsY - 75}}, 34);
    // The braced list makes the buttons from left to right and hands both over at once, so the
    // long reset caption and the short CLOSE end up at one size.
    UiKit::SameCaptionSize(
        {MenuButton(ui, box, "Reset_Controls", "RESET TO DEFAULTS",
                    {{0.5f, 0.0f}, {460, 100}, {-250, 80}},
                    Bind(controls, &ControlsPanel::Reset_Controls)),
         MenuButton(ui, box, "Close_Controls", "CLOSE", {{0.5f, 0.0f}, {320, 100}, {250, 80}},
                    Bind(controls, &ControlsPanel::Close_Controls))});

    // Built after the box, so the dialog lies over the page's own content.
    BuildWait(ui, root, *controls);
    auto stacked = root->AddComponent<pw::StackedPanel>();
    // Leaving by the back action runs the same method as the CLOSE button.
    stacked->back = Bind(controls, &ControlsPanel::Close_Controls);
    root->SetActive(false);
    return controls;
}

}  // namespace scenes::menu
