#include "scenes/mode_scene_fixture.hpp"

#include "match/game_controller.hpp"

namespace arcadetest {

GameController& ModeSceneTest::match() {
    return *GameController::data;
}

void ModeSceneTest::ToSideView() {
    if (match().fpvMode) match().SwitchViewMode();
}

}  // namespace arcadetest
