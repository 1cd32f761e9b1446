#pragma once
// What a granted rewarded video acts on outside the adverts: the Arcade
// revive offer of the current game scene and the menu's two reward panels.
// A world service (`world.Service<RewardTargets>()`); this default one
// stands for a run without those scenes, so every step is skipped. The
// game's scenes install the one that reaches their controllers.

class RewardTargets {
  public:
    virtual ~RewardTargets() = default;

    // Closes the revive offer, stops its clock and adds `stones`; false
    // (and nothing done) when no offer is up.
    virtual bool Revive(int stones) {
        (void)stones;
        return false;
    }
    // The revive video could not be shown: the match says so.
    virtual void ReviveUnavailable() {}
    virtual void ShowRewardSuccess() {}
    virtual void ShowRewardFail() {}
};
