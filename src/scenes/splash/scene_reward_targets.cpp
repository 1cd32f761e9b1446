/*
 * Passes the outcome of a rewarded video to whichever game scene is live. Each method looks up its
 * controller anew on every call, so no pointer is kept across scene loads, and a missing
 * controller or panel makes the call do nothing.
 */
#include "scenes/splash/scene_reward_targets.hpp"

#include <string>

#include "frontend/menu_controller.hpp"
#include "match/game_controller.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "platform/ui/text.hpp"

bool SceneRewardTargets::Revive(int stones) {
    GameController* match = GameController::data.get();
    ControllerArcade* arcade = ControllerArcade::data.get();
    if (!match || !arcade) return false;
    pw::SceneObject* panel = match->WaitToEndPanel.get();
    // A revive applies only while the offer is up and its clock runs.
    if (!match->isTimer || !panel || !panel->activeInHierarchy()) return false;
    // Hiding the panel and stopping the clock also closes the offer: a second call fails the check
    // above, so one offer adds stones once.
    panel->SetActive(false);
    match->isTimer = false;
    arcade->currentArrowsCount += stones;
    if (pw::Text* text = arcade->arrowsCountTxt.get())
        text->text = std::to_string(arcade->currentArrowsCount);
    return true;
}

void SceneRewardTargets::ReviveUnavailable() {
    if (GameController* match = GameController::data.get()) match->isVideoNot = true;
}

void SceneRewardTargets::ShowRewardSuccess() {
    if (MenuController* menu = MenuController::data.get())
        if (menu->RewardSuccessPanel) menu->RewardSuccessPanel->SetActive(true);
}

void SceneRewardTargets::ShowRewardFail() {
    if (MenuController* menu = MenuController::data.get())
        if (menu->RewardFailPanel) menu->RewardFailPanel->SetActive(true);
}
