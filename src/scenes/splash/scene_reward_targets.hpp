#pragma once
// The reward targets of the game's own scenes: the Arcade revive offer of
// the match controller and the Arcade controller, and the menu's reward
// panels, each reached through its class-wide reference and skipped when
// its scene is not the current one.

#include "ads/reward_targets.hpp"

class SceneRewardTargets : public RewardTargets {
  public:
    bool Revive(int stones) override;
    void ReviveUnavailable() override;
    void ShowRewardSuccess() override;
    void ShowRewardFail() override;
};
