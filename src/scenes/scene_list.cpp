#include "scenes/scene_list.hpp"

#include "scenes/kit/persistent_objects.hpp"
#include "scenes/dev/range_scene.hpp"
#include "scenes/dev/showroom_scene.hpp"

namespace scenes {

void RegisterScenes(pw::World& world) {
    // Until their content exists, each scene holds the objects every scene carries.
    using namespace SceneNames;
    for (const char* name : {kSplash, kMenu, kArcade, kTimeAttack, kDistance}) {
        world.scenes().Add(name, [](pw::World& w) { AddPersistentObjects(w); });
    }
    // Developer scenes, after the game's own.
    world.scenes().Add(kRange, BuildRange);
    world.scenes().Add(kShowroom, BuildShowroom);
}

}  // namespace scenes
