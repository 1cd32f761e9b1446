#pragma once
// The local stand-in for the primary advertising network. It reaches no
// network: banners and interstitials are house adverts, the rewarded video
// is a countdown of `videoSeconds` of unscaled time. What it answers is
// scripted (tests, headless runs): whether a load fills or fails and with
// which message, how long a load takes, whether a video is watched to the
// end or closed early, and what reward it reports. Every request it
// receives is written to the log with its contents.
//
// What it has on screen is readable here (`OnScreen`), and the player's
// answers come back through `CloseInterstitial` and `CloseRewarded`: an
// overlay of the scenes draws the house adverts from this and routes the
// player's clicks, so this layer knows nothing of widgets.

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/delayed_answers.hpp"

namespace pw {

struct AdScript {
    bool fills = true;
    std::string failMessage = "No fill";
    double loadSeconds = 0.5;
    // Rewarded video only.
    bool watchToEnd = true;
    double videoSeconds = 5.0;
    double closeEarlySeconds = 1.0;
    double rewardAmount = 100.0;
    std::string rewardType = "coins";
    // How many rewarded events a watched video raises (at most kMaxRewardEvents).
    int rewardEvents = 1;
    static constexpr int kMaxRewardEvents = 10;
};

class LocalBanner;
class LocalInterstitial;
class LocalRewardedVideo;

class LocalAdNetwork : public AdNetwork {
  public:
    // What the stand-in shows now.
    struct OnScreen {
        bool banner = false;  // a loaded banner the game has shown
        AdSize bannerSize;
        AdPosition bannerPosition = AdPosition::Top;
        bool interstitial = false;  // a house card waiting to be closed
        bool rewarded = false;      // a video counting down
        double rewardedSecondsLeft = 0.0;
    };

    explicit LocalAdNetwork(World& world);
    ~LocalAdNetwork() override;

    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position, AdEvents events) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId,
                                                       AdEvents events) override;
    RewardedVideoAd& rewardedVideo() override;

    OnScreen onScreen() const;
    // The player closes the house card: its closed event follows through
    // the callback queue. Nothing on screen: nothing happens.
    void CloseInterstitial();
    // The player closes the video before its end: only the closed event
    // follows, no reward. Nothing on screen: nothing happens.
    void CloseRewarded();

    // A house card stays until the player closes it (a person at a window);
    // otherwise it closes as soon as it is shown (tests, headless runs).
    bool playerClosesCards = false;

    AdScript banner;
    AdScript interstitial;
    AdScript rewarded;

    // What was asked of it, for tests and the bench.
    int bannerLoads = 0;
    int interstitialLoads = 0;
    int interstitialShows = 0;
    int rewardedLoads = 0;
    int rewardedShows = 0;
    std::weak_ptr<BannerView> lastBanner;

    DelayedAnswers& answers() { return answers_; }

    // The stand-in's own bookkeeping (its adverts report to it).
    void BannerMade(const std::shared_ptr<LocalBanner>& banner);
    void CardShown(const std::shared_ptr<LocalInterstitial>& card);

  private:
    World& world_;
    DelayedAnswers& answers_;
    std::unique_ptr<LocalRewardedVideo> video_;
    std::vector<std::weak_ptr<LocalBanner>> banners_;
    std::weak_ptr<LocalInterstitial> card_;
};

}  // namespace pw
