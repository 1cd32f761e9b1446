/*
 * Shows on one top canvas what the local ad network, the second ad service and the local game
 * services have open, and passes presses back to them. The services hold the state; Sync reads it
 * and changes the widgets to match, after every frame and straight after a press. The button
 * handlers and CloseTop tell a service to close or answer and leave the hiding to Sync. A
 * frame-start hook takes keys while something modal is open. One instance lives across scene
 * loads, and a service that is absent or of another kind counts as having nothing open.
 */
#include "scenes/overlays/stand_in_overlay.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "frontend/menu_controller.hpp"
#include "platform/input/actions.hpp"
#include "platform/sdk/ad_services.hpp"
#include "platform/sdk/local_ad_network.hpp"
#include "platform/sdk/local_game_services.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/focus_keys.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenes/kit/fit_canvas.hpp"
#include "scenes/kit/ui_kit.hpp"
#include "scenes/overlays/achievement_titles.hpp"
#include "services/online_services.hpp"
#include "services/service_ids.hpp"

namespace scenes {
namespace {

// Above every canvas a scene makes.
constexpr int kOverlayCanvasOrder = 1000;
// A progress report of this much or more unlocks an achievement.
constexpr double kUnlocked = 100.0;
// Shown for a profile without a name.
constexpr const char* kNoName = MenuController::kDefaultPlayerName;

// Sync runs every frame, so the flag is set only when it differs; an empty reference is passed
// over.
void Show(const pw::Ref<pw::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void SetText(const pw::Ref<pw::Text>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

void OnClick(const pw::Ref<pw::Button>& button, std::function<void()> action) {
    if (button) button->onClick.push_back(std::move(action));
}

// Where a banner of each position sits on the canvas.
pw::Vector2 AnchorOf(pw::AdPosition position) {
    switch (position) {
        case pw::AdPosition::Top:
            return {0.5f, 1.0f};
        case pw::AdPosition::Bottom:
            return {0.5f, 0.0f};
        case pw::AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case pw::AdPosition::TopRight:
            return {1.0f, 1.0f};
        case pw::AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case pw::AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case pw::AdPosition::Center:
            return {0.5f, 0.5f};
    }
    return {0.5f, 1.0f};
}

std::string ShownName(const std::string& raw) {
    const std::string name = OnlineServices::CleanUserName(raw);
    return name.empty() ? kNoName : name;
}

// An achievement's state as the screen words it, and its colour.
std::pair<std::string, pw::Color> AchievementState(const std::map<std::string, double>& reported,
                                                   const char* id) {
    // An achievement never reported counts as 0. NaN and infinity read as locked, ahead of the
    // cast to int, which is undefined for them. The cast drops the fraction: 99.9 shows "99 %" and
    // only 100 or more shows "Unlocked".
    const auto it = reported.find(id);
    const double progress = it == reported.end() ? 0.0 : it->second;
    if (!std::isfinite(progress) || progress <= 0.0) return {"Locked", kQuietText};
    if (progress >= kUnlocked) return {"Unlocked", palette::kFill};
    return {std::to_string(static_cast<int>(progress)) + " %", palette::kButton};
}

}  // namespace

void AddStandInOverlay(pw::World& world) {
    pw::World::BuildScope build(world);
    UiKit ui(world, overlay_names::kCanvas, kOverlayCanvasOrder);
    ui.canvas()->AddComponent<FitCanvas>();
    OverlayWidgets widgets = BuildOverlayWidgets(ui);
    // OnCreate wires the buttons held in widgets, so they must be assigned before OnCreate runs.
    // The build scope opened above spans both steps.
    ui.canvas()->AddComponent<StandInOverlay>()->widgets = std::move(widgets);
}

void StandInOverlay::OnCreate() {
    // A later copy, made by another call of AddStandInOverlay, destroys its whole canvas and stops
    // before wiring, so there is one pump and one set of handlers.
    if (instance && instance.get() != this) {
        world().Destroy(gameObject());
        return;
    }
    instance = self<StandInOverlay>();
    world().MarkSurvivesLoads(gameObject());
    Wire();
    // Runs before every frame hook, so no scene component sees a key the
    // overlay took.
    world().AddFrameStartPump([me = instance] {
        // The pump holds a reference rather than this, so it does nothing once the overlay is
        // gone.
        if (StandInOverlay* overlay = me.get()) overlay->TakeKeys();
    });
    Sync();
}

// Each handler reaches the overlay through a reference that may have run empty, tells the service
// what was chosen and calls Sync at once, so the widget disappears without waiting for the end of
// the frame.
void StandInOverlay::Wire() {
    const pw::Ref<StandInOverlay> me = self<StandInOverlay>();
    auto closeCard = [me] {
        StandInOverlay* overlay = me.get();
        if (!overlay) return;
        if (pw::LocalAdNetwork* n = overlay->network()) n->CloseInterstitial();
        overlay->Sync();
    };
    OnClick(widgets.cardBackdrop, closeCard);
    OnClick(widgets.cardClose, closeCard);
    OnClick(widgets.videoClose, [me] {
        StandInOverlay* overlay = me.get();
        if (!overlay) return;
        pw::LocalAdNetwork* n = overlay->network();
        // One Close button serves two video sources. The network's rewarded video is tested first,
        // as in SyncVideo, so the button closes the one on show.
        if (n && n->onScreen().rewarded) {
            n->CloseRewarded();
        } else if (pw::SecondAdService* s = overlay->second()) {
            s->Close();
        }
        overlay->Sync();
    });
    OnClick(widgets.signInAccept, [me] {
        StandInOverlay* overlay = me.get();
        if (!overlay) return;
        if (pw::LocalGameServices* g = overlay->games()) g->AcceptSignIn();
        overlay->Sync();
    });
    OnClick(widgets.signInCancel, [me] {
        StandInOverlay* overlay = me.get();
        if (!overlay) return;
        if (pw::LocalGameServices* g = overlay->games()) g->RefuseSignIn();
        overlay->Sync();
    });
    OnClick(widgets.screenClose, [me] {
        StandInOverlay* overlay = me.get();
        if (!overlay) return;
        if (pw::LocalGameServices* g = overlay->games()) g->CloseScreen();
        overlay->Sync();
    });
}

// Null when the service is missing or the network is not the local one; callers test for it and
// treat it as nothing on screen.
pw::LocalAdNetwork* StandInOverlay::network() {
    auto* services = world().FindService<pw::AdServices>();
    return services ? dynamic_cast<pw::LocalAdNetwork*>(&services->network()) : nullptr;
}

pw::SecondAdService* StandInOverlay::second() {
    return world().FindService<pw::SecondAdService>();
}

pw::LocalGameServices* StandInOverlay::games() {
    return dynamic_cast<pw::LocalGameServices*>(world().FindService<pw::GameServices>());
}

// The banner does not count, so the game keeps its keys while only a banner shows.
bool StandInOverlay::modalOpen() {
    const pw::LocalAdNetwork* n = network();
    const pw::SecondAdService* s = second();
    const pw::LocalGameServices* g = games();
    if (n) {
        const auto screen = n->onScreen();
        if (screen.interstitial || screen.rewarded) return true;
    }
    if (s && s->showing()) return true;
    return g && (g->signInDialogOpen() || g->screen() != pw::LocalGameServices::Screen::None);
}

// Closes one overlay per call, the topmost in drawing order, and returns false when none was open.
// The first two branches use n without a test: they rely on a default OnScreen having both flags
// off when there is no network.
bool StandInOverlay::CloseTop() {
    pw::LocalAdNetwork* n = network();
    const auto screen = n ? n->onScreen() : pw::LocalAdNetwork::OnScreen{};
    pw::SecondAdService* s = second();
    pw::LocalGameServices* g = games();
    bool closed = true;
    if (screen.interstitial) {
        n->CloseInterstitial();
    } else if (screen.rewarded) {
        n->CloseRewarded();
    } else if (s && s->showing()) {
        s->Close();
    } else if (g && g->signInDialogOpen()) {
        g->RefuseSignIn();
    } else if (g && g->screen() != pw::LocalGameServices::Screen::None) {
        g->CloseScreen();
    } else {
        closed = false;
    }
    if (closed) Sync();
    return closed;
}

void StandInOverlay::TakeKeys() {
    // Tested once, before anything closes, so the keys are claimed even when Back has just closed
    // the last overlay; otherwise that same press could also reach the scene.
    if (!modalOpen()) return;
    pw::Input& input = world().input();
    if (world().actions().WentDown(pw::Action::Back)) CloseTop();
    for (const pw::Key key : {pw::Key::Escape, pw::Key::R, pw::Key::A})
        input.ClaimKey(key);
    input.ClaimPadButton(pw::PadButton::B);
    // Nor does the keyboard focus walk or press what the dialog covers.
    pw::ClaimFocusKeys(input, world().actions().bindings());
}

void StandInOverlay::OnAfterFrame() {
    Sync();
}

void StandInOverlay::Sync() {
    SyncBanner();
    pw::LocalAdNetwork* n = network();
    Show(widgets.card, n && n->onScreen().interstitial);
    SyncVideo();
    SyncSignIn();
    SyncScreen();
}

void StandInOverlay::SyncBanner() {
    pw::LocalAdNetwork* n = network();
    const auto screen = n ? n->onScreen() : pw::LocalAdNetwork::OnScreen{};
    Show(widgets.banner, screen.banner);
    if (!screen.banner || !widgets.bannerRect) return;
    const pw::AdSize dp = screen.bannerSize.width > 0 && screen.bannerSize.height > 0
                              ? screen.bannerSize
                              : pw::AdSize::Banner();
    const pw::Vector2 size{dp.width * kBannerScale, dp.height * kBannerScale};
    const pw::Vector2 anchor = AnchorOf(screen.bannerPosition);
    // Flush with the edge it is anchored to.
    const pw::Vector2 offset{(0.5f - anchor.x) * size.x, (0.5f - anchor.y) * size.y};
    // For TopLeft at 640 x 100 the anchor is (0, 1) and the offset (320, -50), which puts the
    // banner's centre half its size in from the corner.
    widgets.bannerRect->Pin(anchor, size, offset);
}

void StandInOverlay::SyncVideo() {
    pw::LocalAdNetwork* n = network();
    pw::SecondAdService* s = second();
    const auto screen = n ? n->onScreen() : pw::LocalAdNetwork::OnScreen{};
    // The network's video wins when both sources are showing; s is known to be set wherever
    // secondary is true.
    const bool primary = screen.rewarded;
    const bool secondary = !primary && s && s->showing();
    Show(widgets.video, primary || secondary);
    if (!primary && !secondary) return;
    const double left = primary ? screen.rewardedSecondsLeft : s->secondsLeft();
    const double total = primary ? n->rewarded.videoSeconds : s->showSeconds;
    SetText(widgets.videoTitle, primary ? "Rewarded video" : "Sponsored video");
    // Rounded up, so 4.2 seconds left reads 5, and 0 appears only when the time is used up.
    SetText(widgets.videoSeconds, std::to_string(static_cast<int>(std::ceil(left))));
    SetText(widgets.videoNote,
            left > 0.0 ? "Your reward arrives when the countdown ends" : "Reward earned");
    // The share still to run: 7.5 of 30 seconds fills a quarter. A total of 0 gives an empty clock
    // instead of a division by zero.
    if (widgets.videoClock)
        widgets.videoClock->fillAmount =
            total > 0.0 ? static_cast<float>(std::clamp(left / total, 0.0, 1.0)) : 0.0f;
}

void StandInOverlay::SyncSignIn() {
    pw::LocalGameServices* g = games();
    const bool open = g && g->signInDialogOpen();
    Show(widgets.signIn, open);
    if (open) SetText(widgets.signInName, ShownName(g->signInName()));
}

void StandInOverlay::SyncScreen() {
    pw::LocalGameServices* g = games();
    const auto kind = g ? g->screen() : pw::LocalGameServices::Screen::None;
    Show(widgets.screen, kind != pw::LocalGameServices::Screen::None);
    if (kind == pw::LocalGameServices::Screen::None) return;
    std::size_t used = 0;
    // Fills the next free row and counts it in used; entries beyond the last row are dropped. With
    // kScreenRows at 7, an eighth score would not show.
    auto line = [&](const std::string& title, const std::string& value, pw::Color color) {
        if (used >= widgets.rows.size()) return;
        const OverlayWidgets::Row& row = widgets.rows[used++];
        Show(row.group, true);
        SetText(row.title, title);
        SetText(row.value, value);
        if (row.value) row.value->color = color;
    };
    if (kind == pw::LocalGameServices::Screen::Leaderboard) {
        SetText(widgets.screenTitle, "Leaderboard");
        SetText(widgets.screenSubtitle,
                LeaderboardTitle(ServiceIds::leaderboard_top_player) + " (coins)");
        const std::string name = ShownName(g->UserName());
        for (const auto& [id, score] : g->scores()) {
            const std::string who = id == ServiceIds::leaderboard_top_player
                                        ? "1.  " + name
                                        : LeaderboardTitle(id) + ": " + name;
            line(who, std::to_string(score), palette::kButton);
        }
        if (used == 0) line("No score posted yet", "", kQuietText);
    } else {
        SetText(widgets.screenTitle, "Achievements");
        int unlocked = 0;
        for (const ServiceTitle& a : kAchievementTitles) {
            const auto [state, color] = AchievementState(g->achievements(), a.id);
            // Counts by the word itself, so this must match what AchievementState returns.
            if (state == "Unlocked") ++unlocked;
            line(a.title, state, color);
        }
        SetText(widgets.screenSubtitle, std::to_string(unlocked) + " of " +
                                            std::to_string(kAchievementTitles.size()) +
                                            " unlocked");
    }
    // Rows left from the other screen have to go: after seven achievements, a leaderboard with one
    // score hides six.
    for (std::size_t i = used; i < widgets.rows.size(); ++i)
        Show(widgets.rows[i].group, false);
}

}  // namespace scenes
