/*
 * Registers the arcade scenery before a `ModesEnvironment` is added, then tells that component
 * which backdrop to use and which node to place it at.
 */
#include "scenes/kit/modes_backdrop.hpp"

#include "scenery/modes_environment.hpp"
#include "scenes/arcade/arcade_scenery.hpp"
#include "scenes/kit/props.hpp"

namespace scenes {

void AddModesBackdrop(pw::World& world, const char* environment) {
    arcade::RegisterArcadeScenery(world);
    auto point = Node(world, "EnvironmentPoint", {});
    auto placer = point->AddComponent<ModesEnvironment>();
    placer->Environment = environment;
    placer->Point = point;
}

}  // namespace scenes
