/*
 * Runs one rewarded showing at a time on the primary network, with the secondary component as
 * fallback. OnStart binds the event handlers and loads the first video; ShowAd then opens a
 * showing, the rewarded event pays it, and the closed event ends it and loads the next. open_
 * marks a showing in progress, check records that it has been paid, and purpose_ holds what it
 * pays.
 */
#include "ads/reward_video.hpp"

#include <cmath>
#include <cstdio>

#include "ads/secondary_rewarded_video.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

// The reward's amount as the network's default text form of a number.
std::string AmountText(double amount) {
    if (!std::isfinite(amount))
        return std::isnan(amount) ? "NaN" : (amount > 0 ? "Infinity" : "-Infinity");
    // Fifteen significant digits without trailing zeros: 100.0 gives "100" and 0.5 gives "0.5".
    // The longest results, such as -1.23456789012345e-308, take 22 characters, so the buffer has
    // ample room.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", amount);
    return buffer;
}

}  // namespace

RewardVideo::RewardVideo() {
    Expose("ShowAd", [this] { ShowAd(); });
}

void RewardVideo::OnCreate() {
    if (data && data.get() != this) {
        pw::Log::Info("ads: a second rewarded-video component removes itself");
        world().Destroy(gameObject());
        return;
    }
    data = self<RewardVideo>();
    world().MarkSurvivesLoads(gameObject());
}

void RewardVideo::OnStart() {
    // A second copy must stop here, or it would bind its own handlers to the network's single
    // video object in place of the registered ones.
    if (data.get() != this) return;
    rewardBasedVideo = &world().Service<pw::AdServices>().network().rewardedVideo();
    const pw::Ref<RewardVideo> me = self<RewardVideo>();
    pw::RewardedEvents events;
    events.loaded = [me] {
        if (auto* v = me.get()) v->HandleRewardBasedVideoLoaded();
    };
    events.failedToLoad = [me](const std::string& message) {
        if (auto* v = me.get()) v->HandleRewardBasedVideoFailedToLoad(message);
    };
    events.opening = [me] {
        if (auto* v = me.get()) v->HandleRewardBasedVideoOpened();
    };
    events.started = [me] {
        if (auto* v = me.get()) v->HandleRewardBasedVideoStarted();
    };
    events.rewarded = [me](double amount, const std::string& type) {
        if (auto* v = me.get()) v->HandleRewardBasedVideoRewarded(amount, type);
    };
    events.closed = [me] {
        if (auto* v = me.get()) v->HandleRewardBasedVideoClosed();
    };
    events.leftApplication = [me] {
        if (auto* v = me.get()) v->HandleRewardBasedVideoLeftApplication();
    };
    rewardBasedVideo->Bind(std::move(events), weak_from_this());
    // Comes after Bind so that the first load's loaded or failed event has a handler to reach.
    RequestRewardBasedVideo();
}

// Counts the secondary video too, so ShowAd cannot open a primary video over it.
bool RewardVideo::showing() const {
    const SecondaryRewardedVideo* second = SecondaryRewardedVideo::data.get();
    return open_ || (second && second->showing());
}

bool RewardVideo::VideoOnScreen() {
    const RewardVideo* video = data.get();
    return video && video->showing();
}

void RewardVideo::ShowAd() {
    if (showing()) {
        pw::Log::Info("rewarded video: a video is on screen, show ignored");
        return;
    }
    const RewardPurpose purpose = reward::PurposeNow();
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
        // The showing's state is complete before Show, since a rewarded event that found open_
        // false would be ignored.
        purpose_ = purpose;
        open_ = true;
        check = false;
        rewardBasedVideo->Show();
        // The next video is asked for once this one has closed.
        return;
    }
    if (auto* second = SecondaryRewardedVideo::data.get()) {
        // The secondary component reads the purpose again itself; isRevive has not been touched
        // since the read above, so both agree.
        second->ShowRewardedAd();
    } else {
        reward::NothingToShow(world(), purpose);
    }
    // Reached only when the primary video was not loaded; asking again gives a later ShowAd a
    // chance to find one.
    RequestRewardBasedVideo();
}

void RewardVideo::RequestRewardBasedVideo() {
    // The pointer is null until OnStart has run, and stays null in a second copy.
    if (!rewardBasedVideo) return;
    video_request = pw::AdRequest{};
    rewardBasedVideo->Load(video_request, Android_Rewarded_Id);
}

void RewardVideo::HandleRewardBasedVideoLoaded() {
    pw::Log::Info("HandleRewardBasedVideoLoaded event received");
}

void RewardVideo::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    pw::Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
    world().prefs().SetInt(PrefKeys::RVFail, 1);
}

void RewardVideo::HandleRewardBasedVideoOpened() {
    pw::Log::Info("HandleRewardBasedVideoOpened event received");
    check = false;
}

void RewardVideo::HandleRewardBasedVideoStarted() {
    pw::Log::Info("HandleRewardBasedVideoStarted event received");
}

void RewardVideo::HandleRewardBasedVideoRewarded(double amount, const std::string& type) {
    pw::Log::Info("HandleRewardBasedVideoRewarded event received for " + AmountText(amount) + " " +
                  type);
    pw::Log::Info("HandleRewardBasedVideoRewarded: the reward was clicked");
    if (!open_) {
        pw::Log::Warning("rewarded video: a reward without an open showing was ignored");
        return;
    }
    if (check) return;  // this showing has been rewarded already
    // The amount the network reports is not what is paid: always 100 coins
    // or the revive.
    check = true;
    // Pays with the purpose stored by ShowAd, whatever isRevive says by now.
    reward::Grant(world(), purpose_);
}

void RewardVideo::HandleRewardBasedVideoClosed() {
    pw::Log::Info("HandleRewardBasedVideoClosed event received");
    if (!open_) return;
    // Once this is false a late rewarded event pays nothing, so the reward has to arrive before
    // the close. A second closed event stops at the check above and does not request another
    // video.
    open_ = false;
    // Closed unpaid: a pending revive is dropped, so the next showing asked for does not inherit
    // it.
    if (!check) reward::EndedWithoutReward(purpose_);
    RequestRewardBasedVideo();
}

void RewardVideo::HandleRewardBasedVideoLeftApplication() {
    pw::Log::Info("HandleRewardBasedVideoLeftApplication event received");
}
