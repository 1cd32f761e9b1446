/*
 * Defines the fixture helpers that need GameController's full definition.
 */
#include "slingshot/range_fixture.hpp"

#include "match/game_controller.hpp"

namespace slingtest {

GameController& RangeTest::match() {
    return *GameController::data;
}

void RangeTest::ToThirdPerson() {
    // A repeat call stays in side view.
    if (match().fpvMode) match().SwitchViewMode();
    Frame();
}

}  // namespace slingtest
