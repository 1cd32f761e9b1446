/*
 * Runs a game in which each hit adds metres to the distance and each miss costs a life. Arrow's
 * hit and fail events lead to Hit and Fail, and both end in ArrowCompleted, which moves the
 * slingshot, stores a new best, refreshes the display and schedules the camera. When no life is
 * left, it starts the GameOver routine instead of providing another stone. The distance is both
 * the result and the slingshot's position, so it has to be updated before the next place is
 * computed.
 */
#include "modes/distance/controller_distance.hpp"

#include <algorithm>
#include <cmath>

#include "audio/sound_controller.hpp"
#include "game_state/game_manager.hpp"
#include "match/game_controller.hpp"
#include "persistence/io.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/number_format.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/device/random.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"
#include "scenery/target.hpp"
#include "scenery/transformer.hpp"
#include "services/service_ids.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

namespace {

void SetText(const pw::Ref<pw::Text>& text, std::string value) {
    if (pw::Text* t = text.get()) t->text = std::move(value);
}

}  // namespace

ControllerDistance::ControllerDistance() : BonusModeController(PrefKeys::DistanceSkipHelp) {
    Expose("ResetData", &ControllerDistance::ResetData);
    Expose("Fail", &ControllerDistance::Fail);
    Expose("UpdateHearts", &ControllerDistance::UpdateHearts);
    Expose("UpdateTargetMode", &ControllerDistance::UpdateTargetMode);
}

std::string ControllerDistance::FormatDistance(float metres) {
    return pw::FormatOneDecimal(metres) + " M";
}

std::optional<float> ControllerDistance::StandHeightFor(float metres) {
    // At 35 metres the stand goes to height 12. Up to 22 metres there is no value, and
    // ArrowCompleted leaves the stand as it is.
    if (metres > 40.0f) return 14.0f;
    if (metres > 30.0f && metres < 40.0f) return 12.0f;
    if (metres > 22.0f && metres < 30.0f) return 10.0f;
    return std::nullopt;
}

void ControllerDistance::OnEnable() {
    Listen(Arrow::OnHit, [this](int score, float d) { Hit(score, d); });
    Listen(Arrow::OnFail, [this] { Fail(); });
}

void ControllerDistance::OnStart() {
    ResetData();
    GameManager::Instance().game_mode = 3;
}

pw::Vector3 ControllerDistance::SlingPlace() const {
    // The height is drawn anew on each call, so a caller that needs one place must keep the
    // result.
    return {distance * static_cast<float>(unitsPerMeter), pw::Random::Range(kSpawnMinY, kSpawnMaxY),
            0.0f};
}

void ControllerDistance::ResetData() {
    // Set before SlingPlace, which derives the x position from it.
    distance = static_cast<float>(startDistance);
    if (Shooter* s = shooter.get()) s->SpawnArrow(SlingPlace(), 1.0f);
    lifes = startLifesCount;
    // This may lower lifes to the number of heart icons, so the count is written to ShotsText only
    // afterwards.
    UpdateHearts();
    if (AdaptiveCamera* camera = AdaptiveCamera::instance.get()) camera->CamFocusArrow();
    UpdateAim();
    SetText(distanceTxt, FormatDistance(distance));
    HideSharedPopUps();
    if (pw::SceneObject* pop = pop_delta_hearts.get()) pop->transform().SetLocalScale({0, 0, 0});
    // The best distance before this game; ArrowCompleted compares with it to decide whether a
    // record deserves the signal.
    lastRecord = IO::data ? IO::data->bs_distance : 0.0f;
    if (lastRecord > 0.0f) SetText(bestDistanceTxt, FormatDistance(lastRecord));
    TakeLampDefaultColor();
    SetText(ShotsText, std::to_string(lifes));
}

void ControllerDistance::StartPlay() {
    BeginPlay();
    UpdateTargetMode();
    ReportAchievement(ServiceIds::achievement_distance_mode);
}

void ControllerDistance::UpdateTargetMode() {
    pw::SceneObject* board = target.get();
    pw::SceneObject* carrier = board ? board->parentObject() : nullptr;
    Target* motion = carrier ? carrier->GetComponent<Target>().get() : nullptr;
    if (!motion) {
        // This method runs after every flight, so the flag keeps the same error from filling the
        // log.
        if (!reportedNoTarget_) pw::Log::Error("Distance: the target board's parent has no Target");
        reportedNoTarget_ = true;
        return;
    }
    motion->SetTargetMode(kTargetMode);
    // A new random speed is drawn at the start of play and after each flight.
    motion->SetTargetSpeed(pw::Random::Range(kTargetMinSpeed, kTargetMaxSpeed));
}

void ControllerDistance::Hit(int targetScore, float /*distance*/) {
    const int s = targetScore;
    // The tip is read first, because ArrowCompleted asks the slingshot for the next stone.
    const pw::Transform* tip = ProjectileTip();
    const pw::Vector3 tipPosition = tip ? tip->position() : pw::Vector3{};
    CountHitTowardsBonuses();
    if (s >= kBullsEyeScore) {
        PopUpDeltaHeart(s == kBullsEyeScore ? 1 : 2);
        if (auto* sound = SoundController::data.get()) sound->PlayHitBullsEye();
    } else {
        comboHits_bonusTarget = 0;
    }
    ShowScorePopUp(s, tipPosition, false);
    ArrowCompleted(static_cast<float>(s) * kMetresPerRingPoint);
    pw::Log::Outcome("flight: hit " + std::to_string(s) + ", distance " + FormatDistance(distance));
}

void ControllerDistance::PopUpDeltaHeart(int delta) {
    pw::SceneObject* pop = pop_delta_hearts.get();
    if (!pop) return;
    if (pop->childCount() > 0) {
        // The text sits on the first child, while the scale animation runs on the parent object.
        if (auto* text = pop->child(0)->GetComponent<pw::Text>().get())
            text->text = (delta <= 0 ? "-" : "+") + std::to_string(std::abs(delta));
    }
    // Upright throughout, as the score pop-up: text drawn turned is hard to read.
    pop->transform().SetLocalRotation(pw::Quaternion::identity());
    if (auto* tween = pop->GetComponent<Transformer>().get())
        tween->ScalePunch({1, 1, 1}, 0.75f, 1, 1.5f, 0.0f);
}

void ControllerDistance::Fail() {
    // A miss breaks both runs of hits; a bonus already running only loses one throw.
    comboHits_bonusAim = 0;
    comboHits_bonusTarget = 0;
    CountMissTowardsBonuses();
    lifes -= 1;
    // Zero metres: a miss leaves the distance alone but still goes through the whole end-of-flight
    // sequence.
    ArrowCompleted(0.0f);
    pw::Log::Outcome("flight: miss, lives " + std::to_string(std::max(lifes, 0)) + ", distance " +
                     FormatDistance(distance));
}

void ControllerDistance::ArrowCompleted(float deltaDistance) {
    distance += deltaDistance;
    SetText(distanceTxt, FormatDistance(distance));
    const pw::Vector3 place = SlingPlace();
    if (lifes >= 1) {
        if (Shooter* s = shooter.get()) s->SpawnArrow(place, 1.0f);
    } else if (!gameOverStarted_) {
        gameOverStarted_ = true;
        StartRoutine(GameOver());
    }
    // lifes can be below zero here, since the clamp in UpdateHearts comes later in this method.
    SetText(ShotsText, std::to_string(std::max(lifes, 0)));
    // A watched run's distance is not the player's best.
    if (IO* io = IO::data.get();
        io && !GameManager::Instance().watching && distance > io->bs_distance) {
        SetText(bestDistanceTxt, FormatDistance(distance));
        io->bs_distance = distance;
        // Kept at once: a restart or a trip to the menu would skip a later save.
        io->Save();
        if (lastRecord > 0.0f && !hitRecord) HitNewRecord();
        pw::PreferenceStore& prefs = world().prefs();
        // The preference holds its own best, apart from the save file, and never goes down;
        // GameOver reads this one for the final panel.
        prefs.SetFloat(PrefKeys::BestDistance,
                       std::max(prefs.GetFloat(PrefKeys::BestDistance), distance));
    }
    if (pw::SceneObject* stand = This_Bow.get()) {
        if (const auto height = StandHeightFor(distance)) {
            pw::Vector3 p = stand->transform().position();
            p.y = *height;
            stand->transform().SetPosition(p);
        }
    }
    SetText(FinalScoreValue, pw::FormatGeneral(distance));
    // The counters have changed by now, so the slingshot's aim and the lamps are brought in line
    // with them.
    UpdateAim();
    UpdateLamps();
    UpdateHearts();
    UpdateTargetMode();
    Invoke(kGoNextArrow, kNextArrowSeconds);
}

void ControllerDistance::UpdateHearts() {
    if (Hearts.empty()) {
        if (!reportedNoHearts_) pw::Log::Error("Distance: the scene gives no heart icons");
        reportedNoHearts_ = true;
        return;
    }
    // Writes the clamped value back, so lifes never exceeds the icons: 5 lives with 3 hearts
    // become 3.
    lifes = std::clamp(lifes, 0, static_cast<int>(Hearts.size()));
    for (std::size_t i = 0; i < Hearts.size(); ++i) {
        pw::SceneObject* heart = Hearts[i].get();
        if (!heart) continue;
        if (static_cast<int>(i) < lifes) {
            heart->SetActive(true);
            heart->transform().SetLocalScale({1, 1, 1});
        } else {
            // A lost heart is shrunk to nothing but stays active.
            heart->transform().SetLocalScale({0, 0, 0});
        }
    }
}

pw::Routine ControllerDistance::GameOver() {
    // The rest runs after the pause, so the match controller is looked up only then.
    co_await pw::WaitSeconds(kGameOverSeconds);
    if (GameController* match = GameController::data.get()) match->Complete();
    const float best = world().prefs().GetFloat(PrefKeys::BestDistance);
    SetText(BestDistanceText, pw::FormatGeneral(best));
    pw::Log::Outcome("Distance over: " + FormatDistance(distance) + ", best " +
                     FormatDistance(best));
}
