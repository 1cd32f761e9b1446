#pragma once
// The local stand-in for the primary advertising network. It reaches no
// network: banners and interstitials are house adverts, the rewarded video
// is a countdown of `videoSeconds` of unscaled time. What it answers is
// scripted (tests, headless runs): whether a load fills or fails and with
// which message, how long a load takes, whether a video is watched to the
// end or closed early, and what reward it reports. Every request it
// receives is written to the log with its contents.

#include <memory>
#include <string>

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
    int rewardEvents = 1;  // how many rewarded events a watched video raises
};

class LocalAdNetwork : public AdNetwork {
  public:
    explicit LocalAdNetwork(World& world);

    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, AdSize size,
                                             AdPosition position, AdEvents events) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId,
                                                       AdEvents events) override;
    RewardedVideoAd& rewardedVideo() override;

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

  private:
    DelayedAnswers& answers_;
    std::unique_ptr<RewardedVideoAd> video_;
};

}  // namespace pw
