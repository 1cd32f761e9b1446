/*
 * Fills a drop-down with the quality names, selects the one held by the world's GraphicsSettings,
 * and writes each later choice to both that service and the preferences.
 */
#include "scenes/menu/graphics_row.hpp"

#include <string>
#include <vector>

#include "persistence/preference_keys.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/render/graphics_settings.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/dropdown.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes::menu {

pw::Ref<pw::Dropdown> AddGraphicsRow(UiKit& ui, const pw::Ref<pw::SceneObject>& box, float y) {
    std::vector<std::string> names;
    // High must stay the last quality: the loop turns each value from 0 up to it into an entry, so
    // an entry's index and its enum value are the same number.
    for (int q = 0; q <= static_cast<int>(pw::GraphicsQuality::High); ++q)
        names.emplace_back(pw::QualityName(static_cast<pw::GraphicsQuality>(q)));
    ui.Label(box, "graphicsLabel", "Graphics", {{0.5f, 1.0f}, {260, 70}, {-150, y}}, 38);
    auto dropdown =
        ui.Dropdown(box, "graphicsDropdown", names, {{0.5f, 1.0f}, {300, 70}, {150, y}});
    pw::World& world = dropdown->world();
    // Shows the current quality without telling any listener, so building the row saves nothing.
    dropdown->SetValueWithoutNotify(
        static_cast<int>(world.Service<pw::GraphicsSettings>().quality));
    dropdown->onValueChanged.push_back([weak = dropdown](int index) {
        if (!weak) return;
        pw::World& w = weak->world();
        const pw::GraphicsQuality quality = pw::QualityFromIndex(index);
        w.Service<pw::GraphicsSettings>().quality = quality;
        w.prefs().SetInt(PrefKeys::Graphics, static_cast<int>(quality));
    });
    return dropdown;
}

}  // namespace scenes::menu
