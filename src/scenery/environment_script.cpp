/*
 * Maps the selected level to one template and anchor pair when the scene is created, and places
 * nothing for a level that no rule covers.
 */
#include "scenery/environment_script.hpp"

#include "game_state/game_manager.hpp"
#include "scenery/place_at_anchor.hpp"

namespace {

// Both ends count: level 3 is within 1 to 3.
bool Between(int level, int first, int last) {
    return level >= first && level <= last;
}

}  // namespace

void EnvironmentScript::OnCreate() {
    const int level = GameManager::Instance().selected_level;
    // The three rules cover disjoint levels; checked in this order.
    if (Between(level, 1, 3) || Between(level, 10, 12) || level == 16) {
        PlaceAtAnchor(world(), Environment1, point1, "point1");
    } else if (Between(level, 4, 6) || Between(level, 13, 15) || level == 18 || level == 20) {
        PlaceAtAnchor(world(), Environment2, point3, "point3");
    } else if (Between(level, 7, 9) || level == 17 || level == 19) {
        // Level 17, for example, fails both earlier tests and lands here.
        PlaceAtAnchor(world(), Environment1, point2, "point2");
    }
}
