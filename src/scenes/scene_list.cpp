#include "scenes/scene_list.hpp"

#include "scenes/persistent_objects.hpp"

namespace scenes {

void RegisterScenes(pw::World& world) {
    // Until their content exists, each scene holds the objects every scene carries.
    for (const char* name : {kSplash, kMenu, kArcade, kTimeAttack, kDistance}) {
        world.scenes().Add(name, [](pw::World& w) { AddPersistentObjects(w); });
    }
}

}  // namespace scenes
