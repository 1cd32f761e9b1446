/*
 * Builds the banner, the house card, the video countdown, the sign-in dialog and the services
 * screen on one canvas and leaves them all hidden. Each builder takes the shared OverlayWidgets,
 * adds its objects under the canvas and stores references to the parts that change later: texts,
 * clock, rows and buttons. The buttons get no handlers here and the changing texts start empty;
 * StandInOverlay supplies both. The builders run in drawing order, which decides what covers what.
 */
#include "scenes/overlays/overlay_widgets.hpp"

#include <string>

#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"

namespace scenes {
namespace {

namespace names = overlay_names;

// Colours of the stand-ins' overlays, beside the game's palette.
// The card dims the scene, which stays in sight behind it. Black, so that
// the renderer darkens the scene instead of blending a layer over it.
constexpr pw::Color kCardBackdrop = pw::Color::FromBytes(0, 0, 0, 190);
// Opaque, as a video is: nothing of the scene is drawn behind it.
constexpr pw::Color kVideoBackdrop = pw::Color::FromBytes(6, 8, 14);
constexpr pw::Color kDialogBackdrop = pw::Color::FromBytes(0, 0, 0, 170);
constexpr pw::Color kDialogFace = pw::Color::FromBytes(24, 36, 58);
constexpr pw::Color kBannerFace = pw::Color::FromBytes(36, 104, 178);
constexpr pw::Color kQuietButton = pw::Color::FromBytes(196, 204, 216);
// Alpha 20 of 255, about 8 %, so a row only lightens the dialog face behind it.
constexpr pw::Color kRowFace = pw::Color::FromBytes(255, 255, 255, 20);

constexpr pw::Vector2 kBannerBadge{96.0f, 64.0f};

constexpr pw::Vector2 kCardSize{1100.0f, 640.0f};
constexpr float kCardHeader = 110.0f;
constexpr pw::Vector2 kCloseButton{240.0f, 90.0f};
constexpr pw::Vector2 kCardCloseButton{220.0f, 80.0f};
// The video's close button, from the top-right corner (clear of the
// screen's outer 5 %).
constexpr pw::Vector2 kVideoClosePosition{-230.0f, -120.0f};
constexpr pw::Vector2 kClockSize{360.0f, 360.0f};

constexpr pw::Vector2 kDialogSize{1000.0f, 600.0f};
constexpr pw::Vector2 kDialogButton{300.0f, 100.0f};

constexpr pw::Vector2 kScreenSize{1300.0f, 900.0f};
// Seven rows have their centres from 210 down to 210 - 6 * 80 = -270. The last ends at -305, just
// above the Close button, whose top is at -320, so an eighth row would not fit.
constexpr float kFirstRowY = 210.0f;
constexpr float kRowStep = 80.0f;
constexpr pw::Vector2 kRowSize{1160.0f, 70.0f};

// A full-screen element that takes every press below it.
pw::Ref<pw::UiImage> Backdrop(UiKit& ui, pw::Ref<pw::SceneObject> parent, std::string name,
                              pw::Color color) {
    // The image fills its parent and stays a press target, so what is drawn beneath it is out of
    // reach while it is active. With a clear colour it serves as an invisible press area.
    auto group = ui.FullGroup(std::move(parent), std::move(name));
    auto image = group->AddComponent<pw::UiImage>();
    image->color = color;
    return image;
}

// The house strip; StandInOverlay places it where the game asked.
void BuildBanner(UiKit& ui, OverlayWidgets& w) {
    // A 320 x 50 banner comes out as 640 x 100, centred at -50 so that its top meets the canvas's
    // top edge.
    const pw::Vector2 size{320.0f * kBannerScale, 50.0f * kBannerScale};
    auto face =
        ui.Panel(ui.canvas(), names::kBanner, {{0.5f, 1.0f}, size, {0, -size.y / 2}}, kBannerFace);
    w.banner = face->gameObject().self();
    w.bannerRect = w.banner->GetComponent<pw::RectTransform>();
    auto badge =
        ui.Panel(w.banner, "Badge", {{0.0f, 0.5f}, kBannerBadge, {kBannerBadge.x / 2 + 18, 0}},
                 palette::kField);
    ui.Label(badge->gameObject().self(), "Text", "AD", {{0.5f, 0.5f}, kBannerBadge, {}}, 36,
             pw::TextAnchor::MiddleCenter, palette::kFieldText)
        ->bold = true;
    // The 54 units are three margins of 18: left of the badge, between badge and text, and right
    // of the text. That leaves 640 - 96 - 54 = 490.
    const float textWidth = size.x - kBannerBadge.x - 54;
    ui.Label(w.banner, "Text", "Play the stormy levels of Pellwick",
             {{1.0f, 0.5f}, {textWidth, size.y}, {-textWidth / 2 - 18, 0}}, 28,
             pw::TextAnchor::MiddleLeft);
    w.banner->SetActive(false);
}

// The interstitial: a house card over a dark screen; a click anywhere closes it.
void BuildCard(UiKit& ui, OverlayWidgets& w) {
    auto backdrop = Backdrop(ui, ui.canvas(), names::kCard, kCardBackdrop);
    w.card = backdrop->gameObject().self();
    // Two layers: the outer one dims the scene, this clear one carries the button. It comes before
    // the face, so the face and its Close button draw over it, and presses the face lets through
    // land here.
    auto anywhere = Backdrop(ui, w.card, names::kCardBackdrop, pw::Color::clear());
    w.cardBackdrop = anywhere->gameObject().AddComponent<pw::Button>();
    auto face = ui.Panel(w.card, "Card", {{0.5f, 0.5f}, kCardSize, {}}, palette::kField);
    face->raycastTarget = false;  // a click on the card closes it too
    auto card = face->gameObject().self();
    auto header =
        ui.Panel(card, "Header", {{0.5f, 1.0f}, {kCardSize.x, kCardHeader}, {0, -kCardHeader / 2}},
                 palette::kButton);
    // The header covers the top of the card, so it too has to let presses through to the layer
    // behind.
    header->raycastTarget = false;
    ui.Label(header->gameObject().self(), "Text", "ADVERT",
             {{0.0f, 0.5f}, {400, kCardHeader}, {240, 0}}, 40, pw::TextAnchor::MiddleLeft,
             palette::kButtonText)
        ->bold = true;
    auto title = ui.Label(card, "Title", "PELLWICK", {{0.5f, 0.5f}, {1000, 160}, {0, 50}}, 130,
                          pw::TextAnchor::MiddleCenter, palette::kButton);
    title->bold = true;
    ui.Label(card, "Tagline", "Twenty levels. Three slingshots.",
             {{0.5f, 0.5f}, {1000, 70}, {0, -80}}, 48, pw::TextAnchor::MiddleCenter,
             palette::kFieldText);
    ui.Label(card, "Hint", "Click anywhere or press Escape to close",
             {{0.5f, 0.0f}, {1000, 60}, {0, 70}}, 32, pw::TextAnchor::MiddleCenter,
             palette::kFieldText.WithAlpha(0.6f));
    // At 240 x 90 in a header 110 high, this leaves 10 units above, below and at the right. The
    // handler is left empty here and added later.
    w.cardClose =
        ui.Button(card, names::kCloseAdvert, "Close",
                  {{1.0f, 1.0f}, kCloseButton, {-kCloseButton.x / 2 - 10, -kCardHeader / 2}}, {},
                  palette::kField);
    w.card->SetActive(false);
}

// A rewarded video: a countdown clock over a black screen, and a close button.
void BuildVideo(UiKit& ui, OverlayWidgets& w) {
    auto backdrop = Backdrop(ui, ui.canvas(), names::kVideo, kVideoBackdrop);
    w.video = backdrop->gameObject().self();
    w.videoTitle = ui.Label(w.video, "Title", "", {{0.5f, 1.0f}, {1400, 90}, {0, -170}}, 64,
                            pw::TextAnchor::MiddleCenter);
    w.videoTitle->bold = true;
    // Three discs on one centre make the ring: the full track, the clock that shrinks over it, and
    // an inner disc in the backdrop's colour that hides the middle. The inner one is 288 across
    // against 360, which leaves a ring 36 wide. Keep their order, as later ones draw on top.
    auto track =
        ui.Clock(w.video, "ClockTrack", {{0.5f, 0.5f}, kClockSize, {0, 40}}, palette::kTrack);
    track->raycastTarget = false;
    w.videoClock =
        ui.Clock(w.video, "Clock", {{0.5f, 0.5f}, kClockSize, {0, 40}}, palette::kButton);
    w.videoClock->raycastTarget = false;
    auto inner =
        ui.Clock(w.video, "ClockFace", {{0.5f, 0.5f}, kClockSize * 0.8f, {0, 40}}, kVideoBackdrop);
    inner->raycastTarget = false;
    // Added after the discs, or the inner one would cover the number.
    w.videoSeconds = ui.Label(w.video, "Seconds", "", {{0.5f, 0.5f}, {300, 200}, {0, 40}}, 150,
                              pw::TextAnchor::MiddleCenter);
    w.videoSeconds->bold = true;
    w.videoNote = ui.Label(w.video, "Note", "", {{0.5f, 0.5f}, {1400, 70}, {0, -250}}, 44,
                           pw::TextAnchor::MiddleCenter, kQuietText);
    w.videoClose = ui.Button(w.video, names::kCloseAdvert, "Close",
                             {{1.0f, 1.0f}, kCloseButton, kVideoClosePosition}, {}, kQuietButton);
    // Its right edge is at -350 + 240 = -110, level with the right edge of the Close button above
    // it.
    ui.Label(w.video, "CloseHint", "Closing now earns no reward",
             {{1.0f, 1.0f}, {480, 50}, {kVideoClosePosition.x - 120, kVideoClosePosition.y - 80}},
             28, pw::TextAnchor::MiddleRight, kQuietText);
    w.video->SetActive(false);
}

// The provider's sign-in dialog: the profile's name, Sign in and Cancel.
void BuildSignIn(UiKit& ui, OverlayWidgets& w) {
    auto backdrop = Backdrop(ui, ui.canvas(), names::kSignIn, kDialogBackdrop);
    w.signIn = backdrop->gameObject().self();
    auto face = ui.Panel(w.signIn, "Dialog", {{0.5f, 0.5f}, kDialogSize, {}}, kDialogFace);
    auto dialog = face->gameObject().self();
    ui.Label(dialog, "Title", "Game services", {{0.5f, 0.5f}, {900, 80}, {0, 200}}, 60)->bold =
        true;
    ui.Label(dialog, "Why", "Sign in to keep your scores and achievements",
             {{0.5f, 0.5f}, {900, 60}, {0, 120}}, 36, pw::TextAnchor::MiddleCenter, kQuietText);
    ui.Label(dialog, "ContinueAs", "Continue as", {{0.5f, 0.5f}, {900, 60}, {0, 40}}, 36,
             pw::TextAnchor::MiddleCenter, kQuietText);
    w.signInName = ui.Label(dialog, "Name", "", {{0.5f, 0.5f}, {900, 90}, {0, -40}}, 60,
                            pw::TextAnchor::MiddleCenter, palette::kButton);
    w.signInName->bold = true;
    // A long profile name is kept to one line and cut at the label's width, so it cannot run down
    // into the buttons.
    w.signInName->wrap = false;
    w.signInName->truncate = true;
    w.signInAccept = ui.Button(dialog, names::kSignInAccept, "Sign in",
                               {{0.5f, 0.5f}, kDialogButton, {170, -190}});
    w.signInCancel = ui.Button(dialog, names::kSignInCancel, "Cancel",
                               {{0.5f, 0.5f}, kDialogButton, {-170, -190}}, {}, kQuietButton);
    w.signIn->SetActive(false);
}

// The provider's leaderboard or achievements screen: a title and seven lines.
void BuildScreen(UiKit& ui, OverlayWidgets& w) {
    auto backdrop = Backdrop(ui, ui.canvas(), names::kScreen, kDialogBackdrop);
    w.screen = backdrop->gameObject().self();
    auto face = ui.Panel(w.screen, "Panel", {{0.5f, 0.5f}, kScreenSize, {}}, kDialogFace);
    auto panel = face->gameObject().self();
    w.screenTitle = ui.Label(panel, "Title", "", {{0.5f, 0.5f}, {1200, 90}, {0, 370}}, 64);
    w.screenTitle->bold = true;
    w.screenSubtitle = ui.Label(panel, "Subtitle", "", {{0.5f, 0.5f}, {1200, 50}, {0, 300}}, 34,
                                pw::TextAnchor::MiddleCenter, kQuietText);
    // Titles get 719.2 of the row's 1160 units and values 380.8; the remaining 60 are a margin of
    // 30 at each end. The columns touch, so a long title is cut rather than run into the value.
    const float titleWidth = kRowSize.x * 0.62f;
    const float valueWidth = kRowSize.x - titleWidth - 60;
    for (int i = 0; i < kScreenRows; ++i) {
        auto row = ui.Panel(panel, "Row" + std::to_string(i + 1),
                            {{0.5f, 0.5f}, kRowSize, {0, kFirstRowY - kRowStep * i}}, kRowFace);
        row->raycastTarget = false;
        OverlayWidgets::Row line;
        line.group = row->gameObject().self();
        line.title = ui.Label(line.group, "Title", "",
                              {{0.0f, 0.5f}, {titleWidth, kRowSize.y}, {30 + titleWidth / 2, 0}},
                              40, pw::TextAnchor::MiddleLeft);
        line.title->wrap = false;
        line.title->truncate = true;
        line.value = ui.Label(line.group, "Value", "",
                              {{1.0f, 0.5f}, {valueWidth, kRowSize.y}, {-30 - valueWidth / 2, 0}},
                              40, pw::TextAnchor::MiddleRight);
        line.value->bold = true;
        // Rows are kept from top to bottom; StandInOverlay fills them by index and hides the rest.
        w.rows.push_back(line);
    }
    w.screenClose =
        ui.Button(panel, names::kCloseScreen, "Close", {{0.5f, 0.5f}, kDialogButton, {0, -370}});
    w.screen->SetActive(false);
}

}  // namespace

// Each call adds a complete new set to the canvas, so a canvas gets one call.
OverlayWidgets BuildOverlayWidgets(UiKit& ui) {
    OverlayWidgets w;
    // Later siblings draw on top: the banner lowest, the adverts highest.
    BuildBanner(ui, w);
    // StandInOverlay::CloseTop closes from the other end of this order, the card first and the
    // screen last, so Back acts on what is seen on top. Change both together.
    BuildScreen(ui, w);
    BuildSignIn(ui, w);
    BuildVideo(ui, w);
    BuildCard(ui, w);
    return w;
}

}  // namespace scenes
