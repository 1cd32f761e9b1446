#include "scenes/scene_list.hpp"

#include "scenes/arcade/arcade_scene.hpp"
#include "scenes/dev/gallery_scene.hpp"
#include "scenes/distance/distance_scene.hpp"
#include "scenes/time_attack/time_attack_scene.hpp"
#include "scenes/dev/range_scene.hpp"
#include "scenes/dev/showroom_scene.hpp"
#include "scenes/kit/persistent_objects.hpp"
#include "scenes/menu/menu_placeholder.hpp"

namespace scenes {

void RegisterScenes(pw::World& world) {
    using namespace SceneNames;
    // Until their content exists, these hold the objects every scene carries.
    for (const char* name : {kSplash}) {
        world.scenes().Add(name, [](pw::World& w) { AddPersistentObjects(w); });
    }
    world.scenes().Add(kMenu, BuildMenuPlaceholder);
    world.scenes().Add(kArcade, BuildArcade);
    world.scenes().Add(kTimeAttack, BuildTimeAttack);
    world.scenes().Add(kDistance, BuildDistance);
    // Developer scenes, after the game's own.
    world.scenes().Add(kRange, BuildRange);
    world.scenes().Add(kShowroom, BuildShowroom);
    world.scenes().Add(kGallery, BuildGallery);
}

}  // namespace scenes
