/*
 * Keeps the aim and target bonuses going from throw to throw and draws the pop-ups that announce
 * points and bonuses. The counting steps move the hit and throw counters and call SetBonusState
 * once a limit is reached. SetBonusState changes only flags, counters, scales and sound, so
 * UpdateLamps and UpdateAim have to follow to bring the lamp colours and the slingshot in line.
 * Pop-ups are placed in the canvas frame, reached from world points through the match controller
 * and from other widgets through CanvasPositionOf. Where a scene reference or the match controller
 * is null, the step that needs it is skipped.
 */
#include "modes/common/bonus_mode_controller.hpp"

#include "audio/sound_controller.hpp"
#include "match/game_controller.hpp"
#include "modes/common/score_bands.hpp"
#include "platform/core/number_format.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/game_services.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "scenery/transformer.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/shooter.hpp"

namespace {

const pw::Vector3 kOne{1, 1, 1};
const pw::Vector3 kZero{0, 0, 0};
const pw::Vector3 kIconPulse{1.5f, 1.5f, 0};
const pw::Vector3 kLampPulse{2, 2, 0};

void SetScale(const pw::Component* widget, pw::Vector3 scale) {
    if (widget) widget->transform().SetLocalScale(scale);
}

// A widget without a rect transform keeps its place.
void SetAnchored(pw::Component& widget, pw::Vector2 position) {
    if (auto* rect = widget.gameObject().GetComponent<pw::RectTransform>().get())
        rect->anchoredPosition = position;
}

void SetLampsScale(const std::vector<pw::Ref<pw::UiImage>>& lamps, pw::Vector3 scale) {
    for (const auto& lamp : lamps)
        SetScale(lamp.get(), scale);
}

}  // namespace

BonusModeController::BonusModeController(std::string skipHelpKey)
    : skipHelpKey_(std::move(skipHelpKey)) {
    // Names registered here are what delayed calls look up: a mode schedules kGoNextArrow by its
    // name, so an operation has to be exposed before it can be invoked that way.
    Expose("ToggleNoShowAgain", &BonusModeController::ToggleNoShowAgain);
    Expose("StartPlay", [this] { StartPlay(); });
    Expose(kGoNextArrow, &BonusModeController::GoNextArrow);
    Expose("UpdateAim", &BonusModeController::UpdateAim);
    Expose("D_SwitchAimBonus", &BonusModeController::D_SwitchAimBonus);
    Expose("D_SwitchTargetBonus", &BonusModeController::D_SwitchTargetBonus);
}

Transformer* BonusModeController::TweenerOf(const pw::Component* widget) {
    return widget ? widget->gameObject().GetComponent<Transformer>().get() : nullptr;
}

bool BonusModeController::SetOwnBonus(const std::string&, bool) {
    return false;
}

// Starting or ending a bonus goes through here, so that flag, counters, icon and lamps change
// together. A name that is neither of the two shared ones is handed to the mode's SetOwnBonus.
void BonusModeController::SetBonusState(const std::string& bonusName, bool enable) {
    if (bonusName == kTargetBonus) {
        Transformer* board = target ? target->GetComponent<Transformer>().get() : nullptr;
        // The size is absolute, not a factor on the current one: the board grows to 1.3 and
        // returns to 1, so repeated switching does not add up.
        const float size = enable ? kTargetBonusScale : 1.0f;
        if (board) board->ScaleTo({size, size, size}, 0.5f, false, 0.0f);
        bonusTargetActive = enable;
        if (enable) {
            if (auto* icon = TweenerOf(bonusTargetIcon.get()))
                icon->ScalePunch(kIconPulse, 0.6f, -1, 0.0f, 0.0f);
            if (auto* pop = TweenerOf(pop_t_big_target.get()))
                pop->ScalePunch(kOne, 0.6f, 1, 1.5f, 0.0f);
            // The lamps show progress towards the bonus, so they are hidden while it runs and come
            // back at full size when it ends.
            SetLampsScale(targetLamps, kZero);
        } else {
            if (auto* icon = TweenerOf(bonusTargetIcon.get()))
                icon->ScaleTo(kOne, 0.3f, false, 0.0f);
            // Both counters are cleared at the end because the enabling branch does not touch
            // them: the next bonus must be earned from zero and must get its full number of
            // throws.
            comboHits_bonusTarget = 0;
            bonusTargetThrows = 0;
            SetLampsScale(targetLamps, kOne);
        }
    } else if (bonusName == kAimBonus) {
        if (enable) {
            bonusAimActive = true;
            if (auto* icon = TweenerOf(bonusAimIcon.get()))
                icon->ScalePunch(kIconPulse, 0.6f, -1, 0.0f, 0.0f);
            if (auto* pop = TweenerOf(pop_t_aim.get())) pop->ScalePunch(kOne, 0.6f, 1, 1.5f, 0.0f);
            SetLampsScale(aimLamps, kZero);
        } else {
            // As with the target bonus, ending is the point where the combo and the throw count
            // start over.
            comboHits_bonusAim = 0;
            bonusAimThrows = 0;
            bonusAimActive = false;
            if (auto* icon = TweenerOf(bonusAimIcon.get())) icon->ScaleTo(kOne, 0.3f, false, 0.0f);
            SetLampsScale(aimLamps, kOne);
        }
    } else {
        SetOwnBonus(bonusName, enable);
    }
    // Placed after the branches so that a mode's own bonus gets the opening sound too; ending a
    // bonus is silent.
    if (enable) {
        if (auto* sound = SoundController::data.get()) sound->PlayBonusOpen();
    }
}

void BonusModeController::UpdateLamps() {
    auto paint = [](const std::vector<pw::Ref<pw::UiImage>>& lamps, int lit, pw::Color unlit) {
        for (std::size_t i = 0; i < lamps.size(); ++i) {
            // Lamps with an index below the count are lit: a count of 2 lights lamps 0 and 1. A
            // count above the number of lamps lights them all.
            if (auto* lamp = lamps[i].get())
                lamp->color = static_cast<int>(i) < lit ? kLampLit : unlit;
        }
    };
    paint(targetLamps, comboHits_bonusTarget, lampDefaultColor);
    paint(aimLamps, comboHits_bonusAim, lampDefaultColor);
    // The newest lamp pulses while its bonus is still being earned.
    auto pulseNewest = [](const std::vector<pw::Ref<pw::UiImage>>& lamps, int lit) {
        const std::size_t newest = static_cast<std::size_t>(lit - 1);
        // With a count of 0 the subtraction above wraps to a huge index; the test for less than 1
        // rejects it before it can be used. A count past the last lamp pulses nothing.
        if (lit < 1 || newest >= lamps.size()) return;
        if (auto* tween = TweenerOf(lamps[newest].get()))
            tween->ScalePunch(kLampPulse, 0.5f, 1, 0.0f, 0.0f);
    };
    if (!bonusTargetActive) pulseNewest(targetLamps, comboHits_bonusTarget);
    if (!bonusAimActive) pulseNewest(aimLamps, comboHits_bonusAim);
}

void BonusModeController::UpdateAim() {
    // The slingshot holds its own copy of the flag, so this has to run again after each change of
    // bonusAimActive.
    if (Shooter* s = shooter.get()) s->isAimExtended = bonusAimActive;
}

void BonusModeController::HitNewRecord() {
    if (auto* sound = SoundController::data.get()) sound->PlayNewRecord();
    // Callers test this flag first, so the record sound plays once although later throws keep
    // raising the best value.
    hitRecord = true;
}

// Runs delayed, by name, after a flight; the camera and the match controller are therefore looked
// up at the moment of the call.
void BonusModeController::GoNextArrow() {
    AdaptiveCamera* camera = AdaptiveCamera::instance.get();
    GameController* match = GameController::data.get();
    if (!camera || !match) return;
    if (match->fpvMode) {
        camera->GotoFPV();
    } else {
        camera->CamFocusArrow();
    }
}

void BonusModeController::ShowPanelStart() {
    // A nonzero preference skips the help panel and starts play directly, through the mode's own
    // StartPlay.
    if (world().prefs().GetInt(skipHelpKey_) != 0) {
        StartPlay();
    } else if (pw::SceneObject* panel = PanelStart.get()) {
        panel->SetActive(true);
    }
}

void BonusModeController::ToggleNoShowAgain() {
    pw::PreferenceStore& prefs = world().prefs();
    // Stores 1 for "skip" and 0 for "show"; a stored value other than 1 becomes 1.
    prefs.SetInt(skipHelpKey_, prefs.GetInt(skipHelpKey_) != 1 ? 1 : 0);
}

void BonusModeController::D_SwitchAimBonus() {
    SetBonusState(kAimBonus, !bonusAimActive);
    UpdateAim();
}

void BonusModeController::D_SwitchTargetBonus() {
    SetBonusState(kTargetBonus, !bonusTargetActive);
}

pw::Transform* BonusModeController::ProjectileTip() const {
    Shooter* s = shooter.get();
    pw::SceneObject* stone = s ? s->currentArrow.get() : nullptr;
    // The child counts are checked before each child(0), since a stone may have no model and a
    // model no tip. Callers must handle the null result.
    if (!stone || stone->childCount() == 0) return nullptr;
    pw::SceneObject* model = stone->child(0).get();
    if (!model || model->childCount() == 0) return nullptr;
    pw::SceneObject* tip = model->child(0).get();
    return tip ? &tip->transform() : nullptr;
}

void BonusModeController::CountHitTowardsBonuses() {
    // At least, not exactly: a bonus configured to last 0 throws or to need
    // 0 hits still ends or starts.
    if (bonusAimActive) {
        if (++bonusAimThrows >= bonusAimLife) SetBonusState(kAimBonus, false);
    } else if (++comboHits_bonusAim >= bonusAimCombo) {
        SetBonusState(kAimBonus, true);
    }
    // Tested on its own, so a target bonus switched on before this call already loses one throw to
    // the current hit.
    if (bonusTargetActive && ++bonusTargetThrows >= bonusTargetLife)
        SetBonusState(kTargetBonus, false);
}

void BonusModeController::CountMissTowardsBonuses() {
    // The throw counter moves only while its bonus is active, thanks to the short-circuit.
    // Resetting the combos on a miss is left to the mode.
    if (bonusAimActive && ++bonusAimThrows >= bonusAimLife) SetBonusState(kAimBonus, false);
    if (bonusTargetActive && ++bonusTargetThrows >= bonusTargetLife)
        SetBonusState(kTargetBonus, false);
}

void BonusModeController::ShowScorePopUp(int ringScore, pw::Vector3 tipPosition,
                                         bool continuesRun) {
    pw::Text* pop = pop_t_targetScore.get();
    GameController* match = GameController::data.get();
    if (!pop || !match) return;
    // A ring score of 8 is band 3, which gives colour index 5 - 1 - 3 = 1. If the mode lists fewer
    // colours, the pop-up keeps the colour it had.
    const int colorIndex = modes::ColorIndexOf(modes::BandOf(ringScore));
    if (colorIndex < static_cast<int>(colors.size())) pop->color = colors[colorIndex];
    pop->text = (continuesRun ? "+" : "") + pw::FormatF0(static_cast<float>(ringScore));
    SetAnchored(*pop, match->WorldToCanvasPosition(tipPosition + kScorePopUpOffset));
    // It grows and vanishes upright: a number drawn turned is misread.
    pop->transform().SetLocalEulerAngles({0, 0, 0});
    if (auto* tween = TweenerOf(pop)) tween->ScalePunch(kOne, 0.5f, 1, 0.25f, 0.0f);
}

void BonusModeController::FlyPopUp(pw::Text& popUp, std::string text, pw::Vector3 from,
                                   const pw::Ref<pw::Text>& destination, float moveTime,
                                   float hold) {
    GameController* match = GameController::data.get();
    if (!match) return;
    popUp.text = std::move(text);
    SetAnchored(popUp, match->WorldToCanvasPosition(from));
    Transformer* tween = TweenerOf(&popUp);
    if (!tween) return;
    // Without a destination the pop-up still appears, but stays where it was placed.
    if (const pw::Text* to = destination.get()) {
        const pw::Vector2 place = CanvasPositionOf(*to);
        tween->MoveTo({place.x, place.y, 0}, moveTime, 0.5f);
    }
    // Clears whatever scale an earlier flight of the same pop-up left, so that it starts from
    // nothing.
    popUp.transform().SetLocalScale(kZero);
    tween->ScalePunch(kOne, 0.5f, 1, hold, 0.0f);
}

void BonusModeController::HideSharedPopUps() {
    for (const auto* pop : {&pop_t_targetScore, &pop_t_big_target, &pop_t_aim})
        SetScale(pop->get(), kZero);
}

void BonusModeController::TakeLampDefaultColor() {
    // Must run while the first lamp is still unlit; once UpdateLamps has painted it, the colour
    // read here would be the lit one.
    if (!targetLamps.empty() && targetLamps[0]) lampDefaultColor = targetLamps[0]->color;
}

void BonusModeController::BeginPlay() {
    if (GameController* match = GameController::data.get()) match->StartPlay();
    if (pw::SceneObject* panel = PanelStart.get(); panel && panel->activeInHierarchy())
        panel->SetActive(false);
}

void BonusModeController::ReportAchievement(const char* achievementId) {
    pw::GameServices& services = world().Service<pw::GameServices>();
    if (!services.IsAuthenticated()) return;
    // The callback captures nothing of the controller, so it may arrive after the scene has gone.
    services.ReportProgress(achievementId, 100.0, [](bool unlocked) {
        pw::Log::Info(std::string("achievement unlocked: ") + (unlocked ? "True" : "False"));
    });
}

pw::Vector2 BonusModeController::CanvasPositionOf(const pw::Text& widget) const {
    // Interface elements lie in screen pixels; pop-ups are placed in the
    // canvas frame that world points are turned into (origin at the canvas
    // pivot, reference units).
    GameController* match = GameController::data.get();
    pw::RectTransform* canvas = match ? match->canvasRect.get() : nullptr;
    pw::RectTransform* rect = widget.gameObject().GetComponent<pw::RectTransform>().get();
    const pw::Screen& screen = world().Service<pw::Screen>();
    // Guards the divisions below; the pop-up's target then falls back to the canvas origin.
    if (!canvas || !rect || screen.width <= 0 || screen.height <= 0) return {};
    const pw::Vector3 pixels = rect->worldPosition();
    const pw::Vector2 size = canvas->size();
    // The pixel's share of the screen is scaled to the canvas and shifted by the pivot: pixel 750
    // of 1000 on a canvas 800 wide with pivot 0.5 gives 0.75 * 800 - 400 = 200.
    return {pixels.x / static_cast<float>(screen.width) * size.x - size.x * canvas->pivot.x,
            pixels.y / static_cast<float>(screen.height) * size.y - size.y * canvas->pivot.y};
}
