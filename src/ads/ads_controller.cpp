/*
 * Requests one top banner and a chain of interstitials, and shows them when other code asks.
 * OnCreate registers the first instance and reads the switch-off preference, and OnStart makes the
 * first requests. After that the calls that show adverts check isRemovedAds, while those that hide
 * do not need to. Network events come back through a Ref to handlers that write to the log; the
 * closing of an interstitial also releases shown_, which is what lets the next one be shown. A
 * request number ties each closed event to its own interstitial.
 */
#include "ads/ads_controller.hpp"

#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"

namespace {

// "RemoveAds" switches adverts off only when it holds exactly this.
constexpr int kAdsRemoved = 1;

}  // namespace

AdsController::AdsController() {
    Expose("ShowInterstitial", [this] { ShowInterstitial(); });
    Expose("ShowTopSmallBanner", [this] { ShowTopSmallBanner(); });
    Expose("ShowBottomSmallBanner", &AdsController::ShowBottomSmallBanner);
    Expose("ShowTopSmartBanner", [this] { ShowTopSmartBanner(); });
    Expose("RemoveAllBanners", [this] { RemoveAllBanners(); });
    Expose("RemoveTopSmartBanner", [this] { RemoveTopSmartBanner(); });
    Expose("LevelFailedAdsCall", &AdsController::LevelFailedAdsCall);
    Expose("LevelCompleteOrPauseAdsCall", &AdsController::LevelCompleteOrPauseAdsCall);
}

// The first instance registers itself; a later copy destroys its object and returns before the
// preference is read.
void AdsController::OnCreate() {
    if (Ads && Ads.get() != this) {
        pw::Log::Info("ads: a second adverts component removes itself");
        world().Destroy(gameObject());
        return;
    }
    Ads = self<AdsController>();
    world().MarkSurvivesLoads(gameObject());
    // Read once per instance, so a change to the preference during the run does not reach
    // isRemovedAds. Any value other than 1, including 0, leaves adverts on.
    isRemovedAds = world().prefs().GetInt(PrefKeys::RemoveAds) == kAdsRemoved;
    if (isRemovedAds) pw::Log::Info("ads: adverts are switched off for this run");
}

void AdsController::OnStart() {
    // The first test is needed as well as the flag: a second copy left OnCreate early with
    // isRemovedAds still false, so the flag alone would let it request adverts.
    if (Ads.get() != this || isRemovedAds) return;
    RequestBanner();
    RequestInterstitial();
    // The banner starts loading out of sight and waits for ShowTopSmallBanner.
    Hide(bannerViewtopsmallbanner);
}

pw::AdNetwork& AdsController::network() {
    return world().Service<pw::AdServices>().network();
}

// Builds a fresh value on each call from constants alone; gender and birthday are fixed here and
// not read from the player.
pw::AdRequest AdsController::createAdRequest() {
    pw::AdRequest request;
    request.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    request.keywords = {"game"};
    request.gender = pw::AdRequest::Gender::Male;
    request.birthday = pw::AdRequest::Date{1985, 1, 1};
    request.childDirected = true;
    request.extras = {{"color_bg", "9B30FF"}, {"npa", "1"}};
    return request;
}

void AdsController::RequestBanner() {
    // The callbacks hold this Ref instead of `this`, so an event that arrives after the component
    // is gone finds null and does nothing.
    const pw::Ref<AdsController> me = self<AdsController>();
    pw::AdEvents events;
    events.loaded = [me] {
        if (auto* a = me.get()) a->HandleAdLoaded();
    };
    events.failedToLoad = [me](const std::string& message) {
        if (auto* a = me.get()) a->HandleAdFailedToLoad(message);
    };
    events.opening = [me] {
        if (auto* a = me.get()) a->HandleAdOpened();
    };
    events.closed = [me] {
        if (auto* a = me.get()) a->HandleAdClosed();
    };
    events.leftApplication = [me] {
        if (auto* a = me.get()) a->HandleAdLeftApplication();
    };
    bannerViewtopsmallbanner = network().CreateBanner(Android_Banner_Id, pw::AdSize::Banner(),
                                                      pw::AdPosition::Top, std::move(events));
    if (bannerViewtopsmallbanner) bannerViewtopsmallbanner->Load(createAdRequest());
}

void AdsController::RequestInterstitial() {
    const pw::Ref<AdsController> me = self<AdsController>();
    // Numbers start at 1, so the initial shownRequest_ of 0 matches no request.
    const long request = ++nextRequest_;
    pw::AdEvents events;
    events.loaded = [me] {
        if (auto* a = me.get()) a->HandleInterstitialLoaded();
    };
    events.failedToLoad = [me](const std::string& message) {
        if (auto* a = me.get()) a->HandleInterstitialFailedToLoad(message);
    };
    events.opening = [me] {
        if (auto* a = me.get()) a->HandleInterstitialOpened();
    };
    // The number is captured by value. If request 1 is on screen while request 2 loads,
    // shownRequest_ is 1: a closed event from 2 leaves shown_ alone, and the one from 1 releases
    // it.
    events.closed = [me, request] {
        auto* a = me.get();
        if (!a) return;
        // Only the closing of the advert on screen lets it go.
        if (request == a->shownRequest_) a->shown_.reset();
        a->HandleInterstitialClosed();
    };
    events.leftApplication = [me] {
        if (auto* a = me.get()) a->HandleInterstitialLeftApplication();
    };
    // The previous handle goes with its pending events, unless it is the
    // one on screen (`shown_` keeps that one until it closes).
    interstitial = network().CreateInterstitial(Android_Interstitial_Id, std::move(events));
    // Kept in step with `interstitial`, because ShowOrSayNotReady copies the two as a pair.
    currentRequest_ = request;
    if (interstitial) interstitial->Load(createAdRequest());
}

bool AdsController::IsInterstitialAvailable() const {
    return interstitial && interstitial->IsLoaded();
}

void AdsController::ShowOrSayNotReady() {
    if (IsInterstitialAvailable()) {
        // Both fields are set before Show, so that a closed event raised during that call would
        // already find its own number and release the handle.
        shown_ = interstitial;
        shownRequest_ = currentRequest_;
        interstitial->Show();
    } else {
        pw::Log::Info(kNotReady);
    }
}

void AdsController::ShowInterstitial() {
    if (isRemovedAds) return;
    if (shown_) {
        // A second advert right behind the first is not shown; the loaded
        // or loading one stays for the next attempt.
        pw::Log::Info("ads: an interstitial is on screen, show ignored");
        return;
    }
    // The order matters: RequestInterstitial replaces `interstitial`, so asking first would swap
    // the loaded advert for one that has only begun to load. The request follows a failed attempt
    // too, which is how a failed load gets retried.
    ShowOrSayNotReady();
    RequestInterstitial();
}

// The counter alternates between 0 and 1: calls 1 and 3 only arm it, calls 2 and 4 try to show. An
// attempt uses up its turn even when nothing is ready or an advert is already open, so the next
// try is again two calls away. While adverts are off the counter does not move.
void AdsController::CadenceCall(int& counter) {
    if (isRemovedAds) return;
    if (counter == 1) {
        if (shown_) {
            pw::Log::Info("ads: an interstitial is on screen, show ignored");
        } else {
            ShowOrSayNotReady();
            RequestInterstitial();
        }
        counter = 0;
    } else if (counter == 0) {
        counter = 1;
    }
}

// Failures count apart from completions and pauses, so one of each arms both counters and shows
// nothing.
void AdsController::LevelFailedAdsCall() {
    CadenceCall(FailAd);
}

void AdsController::LevelCompleteOrPauseAdsCall() {
    CadenceCall(PauseOrCompleteAd);
}

// An empty slot is skipped, which covers both slots never filled and a banner the network did not
// create.
void AdsController::Show(const Banner& banner) {
    if (banner) banner->Show();
}

void AdsController::Hide(const Banner& banner) {
    if (banner) banner->Hide();
}

void AdsController::ShowTopSmallBanner() {
    if (!isRemovedAds) Show(bannerViewtopsmallbanner);
}

void AdsController::ShowBottomSmallBanner() {
    if (!isRemovedAds) Show(bannerViewbottomsmallbanner);
}

void AdsController::ShowTopSmartBanner() {
    if (!isRemovedAds) Show(bannerViewtopsmartbanner);
}

// Hides without releasing the handle, so ShowTopSmallBanner can bring the same banner back.
void AdsController::RemoveAllBanners() {
    Hide(bannerViewtopsmallbanner);
}

void AdsController::RemoveTopSmartBanner() {
    Hide(bannerViewtopsmartbanner);
}

void AdsController::HideTopSmartBanner() {
    Hide(bannerViewtopsmartbanner);
}

void AdsController::HideTopSmallBanner() {
    Hide(bannerViewtopsmallbanner);
}

void AdsController::HandleAdLoaded() {
    pw::Log::Info("HandleAdLoaded event received.");
}
void AdsController::HandleAdFailedToLoad(const std::string& message) {
    pw::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}
void AdsController::HandleAdOpened() {
    pw::Log::Info("HandleAdOpened event received");
}
void AdsController::HandleAdClosed() {
    pw::Log::Info("HandleAdClosed event received");
}
void AdsController::HandleAdLeftApplication() {
    pw::Log::Info("HandleAdLeftApplication event received");
}
void AdsController::HandleInterstitialLoaded() {
    pw::Log::Info("HandleInterstitialLoaded event received.");
}
// No retry happens here; the next show attempt requests another.
void AdsController::HandleInterstitialFailedToLoad(const std::string& message) {
    pw::Log::Info("HandleInterstitialFailedToLoad event received with message: " + message);
}
void AdsController::HandleInterstitialOpened() {
    pw::Log::Info("HandleInterstitialOpened event received");
}
// Runs after the callback has dealt with shown_, so interstitialOnScreen() is already false here
// when the advert on screen was the one that closed.
void AdsController::HandleInterstitialClosed() {
    pw::Log::Info("HandleInterstitialClosed event received");
}
void AdsController::HandleInterstitialLeftApplication() {
    pw::Log::Info("HandleInterstitialLeftApplication event received");
}
