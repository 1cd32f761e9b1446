/*
 * Builds the opening scene: the long-lived layers first, then sky, camera and slingshot model,
 * then a canvas with the title and tagline. Nothing here moves the run on to another scene; that
 * is left to the script component added at the end.
 */
#include "scenes/splash/splash_scene.hpp"

#include "frontend/splash_script.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/ui/text.hpp"
#include "scenes/kit/fit_canvas.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/kit/props.hpp"
#include "scenes/kit/slingshot_models.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes {

void BuildSplash(pw::World& world) {
    AddLongLivedLayers(world);
    world.Service<pw::RenderSettings>().ApplyPreset(pw::SkyKind::Clear);
    auto camera = Node(world, "Main Camera", {}, {{0, 2, -10}});
    camera->SetTag(pw::Camera::kMainCameraTag);
    // Perspective, looking along +z from z = -10: the sling at z = -4 stands 6 units ahead and, at
    // y = 4, 2 units above the eye line.
    camera->AddComponent<pw::Camera>()->orthographic = false;
    // High enough that its handle stays clear above the title.
    auto sling = Node(world, "Slingshot", {}, {{0, 4.0f, -4}, {0, 90, 0}, {1.0f, 1.0f, 1.0f}});
    BuildSlingshotModel(world, 1, sling);

    UiKit ui(world);
    ui.canvas()->AddComponent<FitCanvas>();
    auto title = ui.Label(ui.canvas(), "Title", "PELLWICK", {{0.5f, 0.5f}, {1400, 220}, {0, -230}},
                          180, pw::TextAnchor::MiddleCenter, palette::kButton);
    title->bold = true;
    ui.Label(ui.canvas(), "Tagline", "a slingshot game", {{0.5f, 0.5f}, {900, 70}, {0, -360}}, 48);
    world.CreateObject("SplashScript")->AddComponent<SplashScript>();
}

}  // namespace scenes
