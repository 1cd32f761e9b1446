#include "scenes/scene_list.hpp"

#include <string>

#include "platform/device/log.hpp"
#include "scenes/arcade/arcade_scene.hpp"
#include "scenes/dev/gallery_scene.hpp"
#include "scenes/dev/range_scene.hpp"
#include "scenes/dev/showroom_scene.hpp"
#include "scenes/distance/distance_scene.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/menu/menu_scene.hpp"
#include "scenes/splash/splash_scene.hpp"
#include "scenes/time_attack/time_attack_scene.hpp"

namespace scenes {
namespace {

// Every scene load leaves one outcome line naming the scene, so a run can
// be followed from its log.
void Add(pw::World& world, const char* name, pw::SceneRegistry::Builder build) {
    world.scenes().Add(name, [name, build = std::move(build)](pw::World& w) {
        pw::Log::Outcome(std::string("scene: ") + name);
        build(w);
    });
}

}  // namespace

void RegisterScenes(pw::World& world) {
    using namespace SceneNames;
    Add(world, kSplash, BuildSplash);
    Add(world, kMenu, BuildMenu);
    Add(world, kArcade, BuildArcade);
    Add(world, kTimeAttack, BuildTimeAttack);
    Add(world, kDistance, BuildDistance);
    // Developer scenes, after the game's own.
    Add(world, kRange, BuildRange);
    Add(world, kShowroom, BuildShowroom);
    Add(world, kGallery, BuildGallery);
}

}  // namespace scenes
