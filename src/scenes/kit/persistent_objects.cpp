/*
 * Creates the object "IO" and puts the `IO` component on it.
 */
#include "scenes/kit/persistent_objects.hpp"

#include "persistence/io.hpp"

namespace scenes {

void AddPersistentObjects(pw::World& world) {
    world.CreateObject("IO")->AddComponent<IO>();
}

}  // namespace scenes
