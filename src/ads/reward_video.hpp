#pragma once
// The rewarded-video component: coins from the menu, or a revive of a failed
// Arcade level. Reached through `RewardVideo::data`; empty while no such
// component is in the run, and then calls are skipped.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class RewardVideo : public pw::Component {
  public:
    static inline pw::Ref<RewardVideo> data;

    // Shows a rewarded video from the primary service, else the second one.
    virtual void ShowAd() = 0;
};
