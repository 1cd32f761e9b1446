/*
 * Hands the scene's single template and anchor to PlaceAtAnchor on creation.
 */
#include "scenery/modes_environment.hpp"

#include "scenery/place_at_anchor.hpp"

void ModesEnvironment::OnCreate() {
    PlaceAtAnchor(world(), Environment, Point, "Point");
}
