#pragma once
// The long-lived adverts component: one top banner and the interstitials.
// Other components reach it through `AdsController::Ads`; while no adverts
// component is in the run, that reference is empty and their calls are
// skipped.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class AdsController : public pw::Component {
  public:
    static inline pw::Ref<AdsController> Ads;

    // Asks for an interstitial advert and shows it when it is loaded.
    virtual void ShowInterstitial() = 0;
    // Shows the top banner.
    virtual void ShowTopSmartBanner() = 0;
    // Hides the banners held in these two slots, if any.
    virtual void HideTopSmartBanner() = 0;
    virtual void HideTopSmallBanner() = 0;
    // The menu's and the level list's banner calls, in terms of the slots.
    virtual void RemoveAllBanners() { HideTopSmallBanner(); }
    virtual void RemoveTopSmartBanner() { HideTopSmartBanner(); }
    // Shows the top banner unless adverts are switched off.
    virtual void ShowTopSmallBanner() {}
};
