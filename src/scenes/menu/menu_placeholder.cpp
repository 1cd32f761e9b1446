/*
 * Sets up a bare menu scene with the persistent objects, a clear sky, a main camera and one box
 * whose button starts the Arcade. The level is worked out once while the scene is built; the
 * caption shows that number and the click handler captures it, so both stay in agreement.
 */
#include "scenes/menu/menu_placeholder.hpp"

#include <algorithm>
#include <string>

#include "match/scene_names.hpp"
#include "match/state/game_manager.hpp"
#include "modes/arcade/arcade_levels.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes {
namespace {

// The level the button plays: the next one when the player came here from
// a won level's NEXT button, else the one last played (level 1 at first).
int LevelToPlay() {
    GameManager& gm = GameManager::Instance();
    int level = std::max(gm.selected_level, 1);
    // With selected_level 4 and next_level set this gives 5; on the last level the min keeps the
    // result there. The flag is only read here and stays set until the button is pressed.
    if (gm.next_level) level = std::min(level + 1, arcade::kLevelCount);
    return level;
}

}  // namespace

void BuildMenuPlaceholder(pw::World& world) {
    AddPersistentObjects(world);
    world.Service<pw::RenderSettings>().ApplyPreset(pw::SkyKind::Clear);
    auto camera = Node(world, "Main Camera", {}, {{0, 2, -10}});
    camera->SetTag(pw::Camera::kMainCameraTag);
    camera->AddComponent<pw::Camera>()->orthographic = false;

    UiKit ui(world);
    auto canvas = ui.canvas();
    auto box = ui.Panel(canvas, "Box", {{0.5f, 0.5f}, {900, 560}, {}})->gameObject().self();
    auto title = ui.Label(box, "Title", "PELLWICK", {{0.5f, 1.0f}, {800, 140}, {0, -110}}, 110,
                          pw::TextAnchor::MiddleCenter, palette::kButton);
    title->bold = true;
    ui.Label(box, "Subtitle", "The menu is on its way.", {{0.5f, 0.5f}, {800, 60}, {0, 20}}, 40);
    const int level = LevelToPlay();
    ui.Button(box, "PlayArcade", "PLAY LEVEL " + std::to_string(level),
              {{0.5f, 0.0f}, {480, 120}, {0, 120}}, [&world, level] {
                  // The captured level already includes the step forward, so the flag is cleared
                  // as the level is stored; left set, a later LevelToPlay would step on once more.
                  GameManager& gm = GameManager::Instance();
                  gm.selected_level = level;
                  gm.next_level = false;
                  world.LoadScene(SceneNames::kArcade);
              });
}

}  // namespace scenes
