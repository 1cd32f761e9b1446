/*
 * Shows the second service's video and turns its single result into a grant, a cancelled revive or
 * a failure notice. ShowRewardedAd opens the showing and stores its purpose, and HandleShowResult
 * closes it and settles by that purpose.
 */
#include "ads/secondary_rewarded_video.hpp"

#include "platform/core/world.hpp"
#include "platform/device/log.hpp"

void SecondaryRewardedVideo::OnCreate() {
    if (data && data.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    data = self<SecondaryRewardedVideo>();
    world().MarkSurvivesLoads(gameObject());
    // Only the registered instance gets this far, so a second copy does not initialise the service
    // again.
    world().Service<pw::SecondAdService>().Initialize(Android_Id, false);
}

void SecondaryRewardedVideo::ShowRewardedAd() {
    const RewardPurpose purpose = reward::PurposeNow();
    if (open_) {
        pw::Log::Info("second rewarded video: a showing is open, show ignored");
        return;
    }
    pw::SecondAdService& service = world().Service<pw::SecondAdService>();
    if (!service.IsReady()) {
        pw::Log::Info("second rewarded video: nothing ready");
        // No showing was opened, so no result will follow and the failure is reported at once.
        reward::NothingToShow(world(), purpose);
        return;
    }
    // Set before Show, because HandleShowResult discards a result that arrives while open_ is
    // false.
    open_ = true;
    purpose_ = purpose;
    const pw::Ref<SecondaryRewardedVideo> me = self<SecondaryRewardedVideo>();
    service.Show(
        [me](pw::SecondAdService::Outcome result) {
            if (auto* video = me.get()) video->HandleShowResult(result);
        },
        weak_from_this());
}

void SecondaryRewardedVideo::HandleShowResult(pw::SecondAdService::Outcome result) {
    if (!open_) {
        pw::Log::Warning("second rewarded video: a result without an open showing was ignored");
        return;
    }
    // Cleared before the outcome is settled, so a repeated result is ignored and cannot pay twice.
    open_ = false;
    switch (result) {
        case pw::SecondAdService::Outcome::Failed:
            pw::Log::Error("The ad failed to be shown.");
            reward::NothingToShow(world(), purpose_);
            break;
        case pw::SecondAdService::Outcome::Skipped:
            pw::Log::Info("The ad was skipped before reaching the end.");
            reward::EndedWithoutReward(purpose_);
            break;
        case pw::SecondAdService::Outcome::Finished:
            pw::Log::Info("The ad was successfully shown.");
            reward::Grant(world(), purpose_);
            break;
    }
}
