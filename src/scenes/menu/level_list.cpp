/*
 * Builds the arcade's level chooser: a hidden panel with a grid of numbered cells, five to a row,
 * and a BACK button. Every cell starts locked, as a button that takes no press, with the open
 * look's number hidden and its wheel still. The cells go into LevelsScript in level order, and a
 * press hands it the cell's number. The children it may need to find are named by its own
 * constants, so both sides share one spelling.
 */
#include <string>

#include "frontend/levels_script.hpp"
#include "frontend/menu_controller.hpp"
#include "frontend/slingshot_rules.hpp"
#include "modes/arcade/arcade_levels.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/generated/textures.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/kit/slingshot_models.hpp"
#include "scenes/menu/menu_parts.hpp"

namespace scenes::menu {
namespace {

constexpr int kColumns = 5;
const pw::Vector2 kCell{220, 150};
constexpr float kCellGap = 24;
// The wheel's turn, degrees per frame.
constexpr float kWheelDegreesPerFrame = -3.0f;
const pw::Color kLockedFace = pw::Color::FromBytes(120, 124, 136);
// The upper part of a cell holds the wheel with the number; the slingshot
// the level asks for sits on a tag along the bottom.
const pw::Vector2 kFaceCentre{0, 18};
const pw::Vector2 kWheel{100, 100};
const pw::Vector2 kNumberBox{110, 70};
const pw::Color kLockedInk = pw::Color::FromBytes(235, 238, 245, 210);

// A locked level: its number, muted, and a padlock in the cell's corner.
void BuildLock(pw::World& world, UiKit& ui, const pw::Ref<pw::SceneObject>& cell, int number) {
    // The lock is one group the size of the cell with a number of its own, so hiding the group
    // takes the muted number and the padlock away together.
    auto lock = ui.Group(cell, LevelsScript::kLockChild, {{0.5f, 0.5f}, kCell, {}});
    ui.Label(lock, "Number", std::to_string(number), {{0.5f, 0.5f}, kNumberBox, kFaceCentre}, 48,
             pw::TextAnchor::MiddleCenter, kLockedInk);
    // The padlock: a ring for the shackle, half hidden by the body.
    auto padlock = ui.Group(lock, "Padlock", {{1.0f, 1.0f}, {40, 46}, {-30, -30}});
    auto shackle = ui.Panel(padlock, "Shackle", {{0.5f, 1.0f}, {30, 30}, {0, -19}}, kLockedInk);
    shackle->texture = TextureOf(world, Picture::Ring);
    shackle->type = pw::UiImage::Type::Simple;
    shackle->raycastTarget = false;
    // In the 46-high group the body spans 0 to 26 and the shackle 12 to 42, so the ring's lowest
    // 14 units lie behind the body, which has to be made second to cover them.
    auto body = ui.Panel(padlock, "Body", {{0.5f, 0.0f}, {36, 26}, {0, 13}}, kLockedInk);
    body->texture = TextureOf(world, Picture::RoundedBox);
    body->type = pw::UiImage::Type::Simple;
    body->raycastTarget = false;
}

// The slingshot the level asks for, by picture and name, so the player
// knows before the level loads.
void BuildSlingshotTag(pw::World& world, UiKit& ui, const pw::Ref<pw::SceneObject>& cell,
                       int number) {
    const auto required = frontend::RequiredSlingshot(frontend::kModeArcade, number);
    // A level that asks for no slingshot gets no tag, so its cell has no kSlingshotChild at all.
    if (!required) return;
    auto tag = ui.Panel(cell, LevelsScript::kSlingshotChild, {{0.5f, 0.0f}, {206, 40}, {0, 25}},
                        palette::kPanel);
    // Lets a press on the tag reach the cell's button under it.
    tag->raycastTarget = false;
    auto tagObject = tag->gameObject().self();
    auto picture = ui.Panel(tagObject, "Picture", {{0.0f, 0.5f}, {30, 30}, {21, 0}},
                            SlingshotColor(required->slingshot));
    picture->texture = SlingshotPicture(world);
    picture->type = pw::UiImage::Type::Simple;
    picture->raycastTarget = false;
    // Across the 206-wide tag the picture spans 6 to 36 and the name 40 to 202.
    ui.Label(tagObject, "Name", SlingshotName(required->slingshot),
             {{0.0f, 0.5f}, {162, 36}, {121, 0}}, 24, pw::TextAnchor::MiddleLeft);
}

}  // namespace

pw::Ref<LevelsScript> BuildLevelList(pw::World& world, UiKit& ui, MenuController& menu) {
    const auto ref = menu.self<MenuController>();
    auto panel = ui.FullGroup(ui.canvas(), "LevelsPanel");
    Veil(ui, panel, 0.65f);
    auto box = ui.Panel(panel, "Box", {{0.5f, 0.5f}, {1420, 940}, {}}, palette::kDialog)
                   ->gameObject()
                   .self();
    auto title =
        ui.Label(box, "Title", "Choose a Level", {{0.5f, 1.0f}, {1000, 100}, {0, -70}}, 64);
    title->bold = true;
    auto levels = panel->AddComponent<LevelsScript>();

    // Rounds up so that a part-filled last row counts: 12 levels would give (12 + 4) / 5 = 3 rows.
    const int rows = (arcade::kLevelCount + kColumns - 1) / kColumns;
    // Five columns come to 1196 units, so the column centres run from -488 through 0 to 488 in
    // steps of 244.
    const float width = kColumns * kCell.x + (kColumns - 1) * kCellGap;
    const float height = rows * kCell.y + (rows - 1) * kCellGap;
    for (int k = 0; k < arcade::kLevelCount; ++k) {
        const int column = k % kColumns, row = k / kColumns;
        // Row 0 is the top one and y falls by 174 a row. The final -10 sets the whole grid
        // slightly low: three rows would have their centres at 164, -10 and -184.
        const pw::Vector2 at{-width / 2 + kCell.x / 2 + column * (kCell.x + kCellGap),
                             height / 2 - kCell.y / 2 - row * (kCell.y + kCellGap) - 10};
        const int number = k + 1;
        auto button = MenuButton(ui, box, "Level" + std::to_string(number), "",
                                 {{0.5f, 0.5f}, kCell, at}, [levels, number] {
                                     if (auto* list = levels.get()) list->Level(number);
                                 });
        button->colors.disabled = kLockedFace;
        button->SetInteractable(false);
        auto object = button->gameObject().self();
        auto wheel =
            ui.Panel(object, LevelsScript::kWheelChild, {{0.5f, 0.5f}, kWheel, kFaceCentre},
                     pw::Color::FromBytes(255, 250, 230, 200));
        wheel->texture = TextureOf(world, Picture::Ring);
        wheel->type = pw::UiImage::Type::Simple;
        wheel->raycastTarget = false;
        auto spin = wheel->gameObject().AddComponent<LevelsScript::Wheel>();
        spin->rotation = {0, 0, kWheelDegreesPerFrame};
        // The turn is set but switched off; the wheel stands still until this component is
        // enabled.
        spin->SetEnabled(false);
        auto label = ui.Label(object, LevelsScript::kNumberChild, std::to_string(number),
                              {{0.5f, 0.5f}, kNumberBox, kFaceCentre}, 56,
                              pw::TextAnchor::MiddleCenter, palette::kButtonText);
        label->bold = true;
        // The lock group shows the number at this same centre, so only one of the two labels may
        // be visible at a time.
        label->gameObject().SetActive(false);
        BuildLock(world, ui, object, number);
        BuildSlingshotTag(world, ui, object, number);
        // Pushed in level order, so levels[k] is the cell of level k + 1.
        levels->levels.push_back(object);
    }
    // Shared by BACK and the back key, so both ways out tell the menu first and then have the list
    // remove its banner.
    const auto back = [ref, levels] {
        if (auto* m = ref.get()) m->ButtonLevelsBack();
        if (auto* list = levels.get()) list->removebanner();
    };
    MenuButton(ui, box, "ButtonLevelsBack", "BACK", {{0.5f, 0.0f}, {300, 100}, {0, 70}}, back);
    StackPanel(panel, back);
    panel->SetActive(false);
    menu.LevelsPanel = panel;
    return levels;
}

}  // namespace scenes::menu
