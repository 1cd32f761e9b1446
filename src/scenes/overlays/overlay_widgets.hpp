#pragma once
// The widgets of the stand-ins' overlays, laid out on a 1920 x 1080
// reference canvas and all hidden at first: the house banner strip, the
// house card (interstitial), the video countdown, the sign-in dialog and
// the provider's screen (leaderboard or achievements). Only their look and
// their stable names live here; StandInOverlay fills and shows them.

#include <vector>

#include "platform/core/ref.hpp"
#include "scenes/kit/ui_kit.hpp"

namespace scenes {

// Names a replay's `press` and `--dump` find.
namespace overlay_names {
inline constexpr const char* kCanvas = "StandInOverlays";
inline constexpr const char* kBanner = "HouseBanner";
inline constexpr const char* kCard = "HouseCard";
inline constexpr const char* kCardBackdrop = "HouseCardBackdrop";
inline constexpr const char* kVideo = "VideoOverlay";
inline constexpr const char* kCloseAdvert = "CloseAdvert";
inline constexpr const char* kSignIn = "SignInDialog";
inline constexpr const char* kSignInAccept = "SignInAccept";
inline constexpr const char* kSignInCancel = "SignInCancel";
inline constexpr const char* kScreen = "ServicesScreen";
inline constexpr const char* kCloseScreen = "CloseServicesScreen";
}  // namespace overlay_names

struct OverlayWidgets {
    // One line of the provider's screen: a title on the left, a value on the right.
    struct Row {
        pw::Ref<pw::SceneObject> group;
        pw::Ref<pw::Text> title;
        pw::Ref<pw::Text> value;
    };

    pw::Ref<pw::SceneObject> banner;
    pw::Ref<pw::RectTransform> bannerRect;

    pw::Ref<pw::SceneObject> card;
    pw::Ref<pw::Button> cardBackdrop;
    pw::Ref<pw::Button> cardClose;

    pw::Ref<pw::SceneObject> video;
    pw::Ref<pw::Text> videoTitle;
    pw::Ref<pw::Text> videoSeconds;
    pw::Ref<pw::Text> videoNote;
    pw::Ref<pw::UiImage> videoClock;
    pw::Ref<pw::Button> videoClose;

    pw::Ref<pw::SceneObject> signIn;
    pw::Ref<pw::Text> signInName;
    pw::Ref<pw::Button> signInAccept;
    pw::Ref<pw::Button> signInCancel;

    pw::Ref<pw::SceneObject> screen;
    pw::Ref<pw::Text> screenTitle;
    pw::Ref<pw::Text> screenSubtitle;
    std::vector<Row> rows;
    pw::Ref<pw::Button> screenClose;
};

// A banner's drawn size: its density-independent size times this, in
// reference units (a 320 x 50 banner spans a third of the layout's width).
inline constexpr float kBannerScale = 2.0f;
// Secondary text on the overlays' dark faces.
inline constexpr pw::Color kQuietText = pw::Color::FromBytes(176, 188, 206);

// How many lines the provider's screen has (the seven achievements).
inline constexpr int kScreenRows = 7;

OverlayWidgets BuildOverlayWidgets(UiKit& ui);

}  // namespace scenes
