/*
 * Runs a mode played against a draining bar. The Arrow events registered in OnEnable drive Hit,
 * Fail and Throw, while OnFrame drains the bar and steers the clock sound with it. Hit and Fail
 * settle the combo and the score first and then end in ArrowCompleted, which either brings out the
 * next stone or starts GameOver. The flag lastArrow ties these paths together: once TimeUp has set
 * it, hits stop refilling the bar, ArrowCompleted spawns no further stone and OnFrame no longer
 * starts the clock.
 */
#include "modes/time_attack/controller_time_attack.hpp"

#include <algorithm>

#include "audio/sound_controller.hpp"
#include "game_state/game_manager.hpp"
#include "match/game_controller.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/math.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/storage/preference_store.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_image.hpp"
#include "services/service_ids.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

ControllerTimeAttack::ControllerTimeAttack() : ScoreModeController(PrefKeys::TimeSkipHelp) {
    Expose("ResetData", &ControllerTimeAttack::ResetData);
    Expose("Throw", &ControllerTimeAttack::Throw);
    Expose("Fail", &ControllerTimeAttack::Fail);
    Expose("ArrowCompleted", &ControllerTimeAttack::ArrowCompleted);
}

void ControllerTimeAttack::OnEnable() {
    Listen(Arrow::OnHit, [this](int score, float distance) { Hit(score, distance); });
    Listen(Arrow::OnFail, [this] { Fail(); });
    Listen(Arrow::OnThrow, [this] { Throw(); });
}

void ControllerTimeAttack::OnStart() {
    // A bar that fills as time passes would never end the game.
    if (gameSpeed < 0.0f || !std::isfinite(gameSpeed)) {
        // The comparison with zero is false for NaN, which is why finiteness is tested as well.
        pw::Log::Error("Time Attack: the bar's speed " + std::to_string(gameSpeed) +
                       " is not a speed; using 1");
        gameSpeed = 1.0f;
    }
    ResetData();
    GameManager::Instance().game_mode = 2;
}

void ControllerTimeAttack::ResetData() {
    TakeLampDefaultColor();
    score = 0;
    // The stone is spawned before the camera is told to focus on it, and the score is zeroed
    // before ShowScore.
    if (Shooter* s = shooter.get()) s->SpawnArrow(GetRandomPosInCollider(), 1.0f);
    if (AdaptiveCamera* camera = AdaptiveCamera::instance.get()) camera->CamFocusArrow();
    UpdateAim();
    ShowScore();
    HideSharedPopUps();
    TakeLastRecord();
    if (pw::SceneObject* hint = LastStoneHint.get()) hint->SetActive(false);
}

void ControllerTimeAttack::StartPlay() {
    BeginPlay();
    if (pw::AudioSource* clock = ClockSound.get()) clock->Play();
    ReportAchievement(ServiceIds::achievement_time_mode);
}

float ControllerTimeAttack::timeLeft() const {
    // A scene without a bar reads as empty, so TimeUp comes on the first frame in play and the
    // game ends after one stone.
    const pw::UiImage* bar = timeProgress.get();
    return bar ? bar->fillAmount : 0.0f;
}

void ControllerTimeAttack::SetTimeLeft(float fill) {
    if (pw::UiImage* bar = timeProgress.get()) bar->fillAmount = pw::mathf::Clamp01(fill);
}

void ControllerTimeAttack::TimeUp() {
    // OnFrame calls this on every frame in play with an empty bar, and Throw and ArrowCompleted
    // may call it too; the flag lets the stop, the hint and the log line happen once.
    if (lastArrow) return;
    lastArrow = true;
    if (pw::AudioSource* clock = ClockSound.get()) clock->Stop();
    if (pw::SceneObject* hint = LastStoneHint.get()) hint->SetActive(true);
    pw::Log::Outcome("Time Attack: time is up, score " + std::to_string(score));
}

void ControllerTimeAttack::OnFrame() {
    GameController* match = GameController::data.get();
    pw::AudioSource* clock = ClockSound.get();
    if (match && match->gameState == GameController::State::InGame) {
        // At speed 1 a full bar lasts 60 seconds, at speed 2 it lasts 30. SetTimeLeft clamps, so a
        // long frame stops at exactly 0.
        SetTimeLeft(timeLeft() -
                    gameSpeed * world().time().deltaTime / kSecondsPerFullBarAtSpeedOne);
        // Tested before the clock is touched, so the frame that empties the bar cannot restart the
        // sound TimeUp has just stopped.
        if (BarEmpty()) TimeUp();
        // Once time is up the clock stays quiet.
        if (clock && !lastArrow) {
            if (clock->isPaused()) {
                clock->UnPause();
            } else if (!clock->isPlaying()) {
                clock->Play();
            }
            // The pitch rises as time runs out: 1.0 on a full bar, 1.5 at half, close to 2.0 near
            // the end.
            clock->SetPitch(2.0f - timeLeft());
        }
    } else if (clock && clock->isPlaying()) {
        clock->Pause();
    }
}

void ControllerTimeAttack::Throw() {
    // Settles at the throw itself, without waiting for the next frame, that a stone thrown on an
    // empty bar is the last.
    if (BarEmpty()) TimeUp();
}

void ControllerTimeAttack::Hit(int targetScore, float /*distance*/) {
    const int s = targetScore;
    // Only a hit scoring points refills the bar, and only before time is up.
    if (!lastArrow && s > 0)
        SetTimeLeft(timeLeft() + gameSpeed * static_cast<float>(s) * kRefillPerPointAtSpeedOne);
    // Refill and drain both scale with gameSpeed, so a point is worth 0.3 seconds at any speed
    // above zero: a 9 at speed 1 adds 0.045 of the bar, or 2.7 seconds.
    ++comboHits;
    const pw::Transform* tip = ProjectileTip();
    const pw::Vector3 tipPosition = tip ? tip->position() : pw::Vector3{};
    CountHitTowardsBonuses();
    if (s >= kBullsEyeScore) {
        // The count does not advance while the bonus is active, because the first test cuts off
        // the increment. With a combo of 3, hits of 9, 9, 9 start the bonus, but 9, 8, 9 leave the
        // count at 1.
        if (!bonusTargetActive && ++comboHits_bonusTarget >= bonusTargetCombo)
            SetBonusState(kTargetBonus, true);
        if (auto* sound = SoundController::data.get()) sound->PlayHitBullsEye();
    } else {
        comboHits_bonusTarget = 0;
    }
    // The running sum, not the single hit, goes to AddScore: hits of 5, 7 and 9 in a row pass on
    // 5, 12 and 21. A miss sets the sum back to 0.
    comboScore += s;
    ShowScorePopUp(s, tipPosition, comboHits > 1);
    if (comboHits > 1) ShowComboPopUp(tipPosition);
    AddScore(comboScore);
    pw::Log::Outcome("flight: hit " + std::to_string(s) + ", score " + std::to_string(score));
    ArrowCompleted();
}

void ControllerTimeAttack::AddScore(int score_value) {
    ScoreModeController::AddScore(score_value);
    // While watching, the score still counts but the stored best is left alone.
    if (GameManager::Instance().watching) return;
    pw::PreferenceStore& prefs = world().prefs();
    prefs.SetInt(PrefKeys::BestScore, std::max(prefs.GetInt(PrefKeys::BestScore), score));
}

void ControllerTimeAttack::Fail() {
    comboHits_bonusAim = 0;
    comboHits_bonusTarget = 0;
    comboScore = 0;
    comboHits = 0;
    CountMissTowardsBonuses();
    pw::Log::Outcome("flight: miss, score " + std::to_string(score));
    ArrowCompleted();
}

void ControllerTimeAttack::ArrowCompleted() {
    // Time-out is decided first, so a stone that landed on an empty bar is
    // always the last and the game always ends.
    if (BarEmpty()) TimeUp();
    if (lastArrow && !gameOverStarted_) {
        // Set before the routine starts, so another landing cannot start a second GameOver.
        gameOverStarted_ = true;
        // The last stone has landed: there is none in hand any more.
        if (pw::SceneObject* hint = LastStoneHint.get()) hint->SetActive(false);
        StartRoutine(GameOver());
    }
    UpdateAim();
    if (pw::Text* final = FinalScoreValue.get()) final->text = std::to_string(score);
    UpdateLamps();
    if (!lastArrow) {
        if (Shooter* s = shooter.get()) s->SpawnArrow(GetRandomPosInCollider(), 1.0f);
    }
    if (AdaptiveCamera* camera = AdaptiveCamera::instance.get()) camera->CamFocusArrow();
    Invoke(kGoNextArrow, kNextArrowSeconds);
}

pw::Routine ControllerTimeAttack::GameOver() {
    // The refs are fetched only after the wait, so an object that went away meanwhile is skipped.
    // The best score is read back from the preferences, where AddScore has already stored this
    // game's result if it was higher.
    co_await pw::WaitSeconds(kGameOverSeconds);
    if (pw::Text* text = GameOverFinalTotalScore.get())
        text->text = std::to_string(world().prefs().GetInt(PrefKeys::BestScore));
    if (GameController* match = GameController::data.get()) match->Complete();
    pw::Log::Outcome("Time Attack over: score " + std::to_string(score) + ", best " +
                     std::to_string(world().prefs().GetInt(PrefKeys::BestScore)));
}
