#pragma once
// `SecondaryRewardedVideo`: the rewarded placement of the second
// advertising service, which `RewardVideo` falls back on. Same reward
// rules: the purpose is fixed when the showing is asked for, and a result
// grants only for the showing that is open, once.

#include <string>

#include "ads/reward_grant.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/sdk/second_ad_service.hpp"

class SecondaryRewardedVideo : public pw::Component {
  public:
    static inline pw::Ref<SecondaryRewardedVideo> data;

    // A local placeholder until the service issues a real one.
    std::string Android_Id = "local-game";
    std::string IOS_Id = "local-game";

    void ShowRewardedAd();
    void HandleShowResult(pw::SecondAdService::Outcome result);
    bool showing() const { return open_; }

  protected:
    void OnCreate() override;

  private:
    bool open_ = false;
    RewardPurpose purpose_ = RewardPurpose::Coins;
};
