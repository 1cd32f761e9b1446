#pragma once
// `AdsController`: the long-lived adverts component. It owns the one top
// banner, the interstitial that is asked for again after every attempt to
// show it, the request both use, and the two every-second-call counters.
// "RemoveAds" = 1 at creation switches every advert off for the run.
//
// Exactly one instance is registered in `Ads` and survives scene loads; a
// second copy (a scene that carries its own) removes its object. Other
// components reach it through `Ads`; while it is empty their calls are
// skipped.
//
// The interstitial on screen is kept until its closed event, even when a
// new one has been asked for meanwhile; events of an interstitial that was
// replaced are dropped with it, and a show while one is open is ignored.

#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/sdk/ad_request.hpp"
#include "platform/sdk/ad_services.hpp"

class AdsController : public pw::Component {
  public:
    static inline pw::Ref<AdsController> Ads;

    static constexpr const char* kNotReady = "Interstitial is not ready yet.";

    using Banner = std::shared_ptr<pw::BannerView>;
    // The only banner ever created: standard size, top centre.
    Banner bannerViewtopsmallbanner;
    // Slots that nothing fills; show and hide on them do nothing.
    Banner bannerViewbottomsmallbanner;
    Banner bannerViewtopsmartbanner;
    Banner bannerViewbottomsmartbanner;
    Banner bannerViewtoprightbanner;
    Banner bannerViewtopleftbanner;
    Banner bannerViewbottomleftbanner;
    Banner bannerViewbottomrightbanner;
    Banner bannerViewtoprightcubebanner;
    Banner bannerViewtopleftcubebanner;
    Banner bannerViewbottomleftcubebanner;
    Banner bannerViewbottomrightcubebanner;
    Banner bannerViewtoplargeportraitbanner;
    Banner bannerViewbottomlargeportraitbanner;
    Banner bannerViewtoplargelandscapebanner;
    Banner bannerViewbottomlargelandscapebanner;

    // Unit identifiers: local placeholders until a network issues real ones.
    std::string Android_Banner_Id = "local-banner";
    std::string Android_Interstitial_Id = "local-interstitial";
    std::string IOS_Banner_Id = "local-banner";
    std::string IOS_Interstitial_Id = "local-interstitial";

    AdsController();

    void RequestBanner();
    void RequestInterstitial();
    bool IsInterstitialAvailable() const;
    // Shows the loaded interstitial, else logs that it is not ready; then
    // asks for the next one. Nothing while adverts are off.
    virtual void ShowInterstitial();
    virtual void ShowTopSmallBanner();
    void ShowBottomSmallBanner();
    virtual void ShowTopSmartBanner();
    // The menu's and the level list's banner calls.
    virtual void RemoveAllBanners();
    virtual void RemoveTopSmartBanner();
    // The match controller hides these two slots directly.
    virtual void HideTopSmartBanner();
    virtual void HideTopSmallBanner();
    void LevelFailedAdsCall();
    void LevelCompleteOrPauseAdsCall();

    // The request every banner and interstitial load uses.
    static pw::AdRequest createAdRequest();

    void HandleAdLoaded();
    void HandleAdFailedToLoad(const std::string& message);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const std::string& message);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();

    bool removedAds() const { return isRemovedAds; }
    // An interstitial is on screen (shown and not yet closed).
    bool interstitialOnScreen() const { return static_cast<bool>(shown_); }
    // The cadence counters start at 0 with every launch (and every test).
    static void ResetCounters() { FailAd = PauseOrCompleteAd = 0; }

  protected:
    void OnCreate() override;
    void OnStart() override;

  private:
    // The every-second-call show shared by the two cadence operations.
    void CadenceCall(int& counter);
    void ShowOrSayNotReady();
    static void Show(const Banner& banner);
    static void Hide(const Banner& banner);
    pw::AdNetwork& network();

    std::shared_ptr<pw::InterstitialAd> interstitial;
    static inline int FailAd = 0;
    static inline int PauseOrCompleteAd = 0;
    bool isRemovedAds = false;

    // The interstitial on screen and the request it came from.
    std::shared_ptr<pw::InterstitialAd> shown_;
    long shownRequest_ = 0;
    long currentRequest_ = 0;
    long nextRequest_ = 0;
};
