/*
 * Assembles a viewing scene from four environment variables, read once while the scene is built.
 * BuildGallery sets sky, fog and ground, registers the arcade templates before instantiating from
 * them, then adds the chosen backdrop and scenery. PlaceCamera comes last and frames either one
 * group or the whole row.
 */
#include "scenes/dev/gallery_scene.hpp"

#include <cstdlib>
#include <string>

#include "platform/render/camera.hpp"
#include "platform/render/render_settings.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "scenes/kit/field.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {
namespace {

constexpr float kGroupSpacing = 9.0f;  // between groups shown side by side, along -z
constexpr float kFlightZ = -0.65f;

// A variable that is set but empty counts as unset, so both give the fallback.
std::string Setting(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string(fallback);
}

// An unknown view name is not an error: it ends in the overview when the whole row is shown, and
// behind the sling otherwise.
void PlaceCamera(pw::World& world, const std::string& view, bool all) {
    auto camera = Node(world, "Main Camera", {});
    camera->SetTag(pw::Camera::kMainCameraTag);
    auto lens = camera->AddComponent<pw::Camera>();
    lens->farClipPlane = 900.0f;
    pw::Transform& t = camera->transform();
    if (view == "side") {
        // As the game's side view frames a level: along +z, the field across.
        t.SetPosition({-8, 9, kSideCameraZ});
        lens->orthographic = true;
        lens->orthographicSize = 14.0f;
        t.LookAt({-8, 9, 0});
    } else if (view == "overview" || (all && view != "sling")) {
        t.SetPosition({45, 40, 35});
        // The row runs from z = 0 to -9 * 17 = -153, so the aim at -70 is close to its middle.
        t.LookAt({-12, 0, all ? -70.0f : 0.0f});
        lens->fieldOfView = 55.0f;
    } else {
        // Behind the sling, as the first-person view starts.
        t.SetPosition({48, 9.5f, kFlightZ});
        t.LookAt({-10, 2, kFlightZ});
        lens->fieldOfView = 45.0f;
    }
}

}  // namespace

void BuildGallery(pw::World& world) {
    AddPersistentObjects(world);
    pw::RenderSettings& render = world.Service<pw::RenderSettings>();
    render.ApplyPreset(Setting("PW_GALLERY_SKY", "clear") == "stormy" ? pw::SkyKind::Stormy
                                                                      : pw::SkyKind::Clear);
    render.fog = true;
    render.fogStart = 90.0f;
    render.fogEnd = 420.0f;
    BuildGround(world, {0, 0, 0}, {1600, 1600}, pw::Color::FromBytes(96, 150, 70));
    arcade::RegisterArcadeScenery(world);

    // Any value other than "1" or "2" leaves the backdrop out.
    const std::string env = Setting("PW_GALLERY_ENV", "1");
    if (env == "1") world.Instantiate(arcade::kEnvironment1);
    if (env == "2") world.Instantiate(arcade::kEnvironment2);

    const std::string group = Setting("PW_GALLERY_GROUP", "0");
    const bool all = group == "all";
    if (all) {
        for (int i = 0; i < arcade::kSceneryGroupCount; ++i) {
            auto copy = world.Instantiate(arcade::SceneryGroupTemplate(i));
            if (auto* root = copy.get()) {
                // The shift is added to the group's own pose: group 0 stays put, group 3 moves to
                // -z by 27.
                root->transform().Translate({0, 0, -kGroupSpacing * static_cast<float>(i)}, true);
            }
        }
    } else {
        // atoi turns text that is not a number into 0, which shows the first group.
        const int index = std::atoi(group.c_str());
        world.Instantiate(arcade::SceneryGroupTemplate(index));
    }
    PlaceCamera(world, Setting("PW_GALLERY_VIEW", all ? "overview" : "sling"), all);
}

}  // namespace scenes
