#pragma once
// `RewardVideo`: the rewarded video of the primary advertising network,
// for 100 coins from the menu or a revive of a lost Arcade level. It hands
// a showing to `SecondaryRewardedVideo` when its own video is not loaded.
// Reached through `data`; empty while no such component is in the run, and
// then calls are skipped. Exactly one instance is registered and survives
// scene loads; a second copy removes its object.
//
// Each showing has its purpose fixed when it is asked for and grants at
// most one reward, only while it is open; a rewarded event without an open
// showing is logged and ignored. The next video is requested once the shown
// one has closed, so a request never cuts a showing short.

#include <string>

#include "ads/reward_grant.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/sdk/ad_request.hpp"

namespace pw {
class RewardedVideoAd;
}

class RewardVideo : public pw::Component {
  public:
    static inline pw::Ref<RewardVideo> data;

    // A local placeholder until a network issues a real one.
    std::string Android_Rewarded_Id = "local-rewarded";
    std::string IOS_Rewarded_Id = "local-rewarded";

    RewardVideo();

    // Shows the primary video if it is loaded, else the second service's.
    virtual void ShowAd();
    void RequestRewardBasedVideo();
    // A rewarded video of either service is on screen.
    virtual bool showing() const;
    // Whether a video is on screen in the current run (false without one).
    static bool VideoOnScreen();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(double amount, const std::string& type);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    pw::AdRequest video_request;
    // The network's single rewarded-video object (owned by the network).
    pw::RewardedVideoAd* rewardBasedVideo = nullptr;
    bool check = false;

    // The primary showing that is open, and what it was asked for.
    bool open_ = false;
    RewardPurpose purpose_ = RewardPurpose::Coins;
};
