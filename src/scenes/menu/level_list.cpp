#include <string>

#include "frontend/levels_script.hpp"
#include "frontend/menu_controller.hpp"
#include "modes/arcade/arcade_levels.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/generated/textures.hpp"
#include "scenes/kit/bind.hpp"
#include "scenes/menu/menu_parts.hpp"

namespace scenes::menu {
namespace {

constexpr int kColumns = 5;
const pw::Vector2 kCell{220, 150};
constexpr float kCellGap = 24;
// The wheel's turn, degrees per frame.
constexpr float kWheelDegreesPerFrame = -3.0f;
const pw::Color kLockedFace = pw::Color::FromBytes(120, 124, 136);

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

    const int rows = (arcade::kLevelCount + kColumns - 1) / kColumns;
    const float width = kColumns * kCell.x + (kColumns - 1) * kCellGap;
    const float height = rows * kCell.y + (rows - 1) * kCellGap;
    for (int k = 0; k < arcade::kLevelCount; ++k) {
        const int column = k % kColumns, row = k / kColumns;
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
        auto wheel = ui.Panel(object, LevelsScript::kWheelChild, {{0.5f, 0.5f}, {120, 120}, {}},
                              pw::Color::FromBytes(255, 250, 230, 200));
        wheel->texture = TextureOf(world, Picture::Ring);
        wheel->type = pw::UiImage::Type::Simple;
        wheel->raycastTarget = false;
        auto spin = wheel->gameObject().AddComponent<LevelsScript::Wheel>();
        spin->rotation = {0, 0, kWheelDegreesPerFrame};
        spin->SetEnabled(false);
        auto label = ui.Label(object, LevelsScript::kNumberChild, std::to_string(number),
                              {{0.5f, 0.5f}, kCell, {}}, 64, pw::TextAnchor::MiddleCenter,
                              palette::kButtonText);
        label->bold = true;
        label->gameObject().SetActive(false);
        levels->levels.push_back(object);
    }
    MenuButton(ui, box, "ButtonLevelsBack", "BACK", {{0.5f, 0.0f}, {300, 100}, {0, 70}},
               [ref, levels] {
                   if (auto* m = ref.get()) m->ButtonLevelsBack();
                   if (auto* list = levels.get()) list->removebanner();
               });
    panel->SetActive(false);
    menu.LevelsPanel = panel;
    return levels;
}

}  // namespace scenes::menu
