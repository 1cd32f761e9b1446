#pragma once
// `ControllerTimeAttack`: the mode controller of the Time Attack scene. A
// time bar drains while play is on and every hit refills a little of it;
// points are combo sums; three hits of 9 or more in a row start the target
// bonus. When the bar is empty the stone in hand is the last one: once it
// has landed, the game ends and the complete panel shows the best score.

#include "modes/common/score_mode_controller.hpp"
#include "platform/core/routine.hpp"

namespace pw {
class AudioSource;
}

class ControllerTimeAttack : public ScoreModeController {
  public:
    static constexpr float kSecondsPerFullBarAtSpeedOne = 60.0f;
    static constexpr float kRefillPerPointAtSpeedOne = 1.0f / 200.0f;
    static constexpr int kBullsEyeScore = 9;
    static constexpr float kGameOverSeconds = 2.0f;

    float gameSpeed = 1.0f;
    pw::Ref<pw::UiImage> timeProgress;
    int bonusTargetCombo = 3;
    pw::Ref<pw::Text> GameOverFinalTotalScore;
    pw::Ref<pw::AudioSource> ClockSound;
    bool lastArrow = false;
    // The HUD's word that the stone in hand is the last: shown at time-up,
    // put away once that stone has landed.
    pw::Ref<pw::SceneObject> LastStoneHint;

    ControllerTimeAttack();

    void ResetData();
    void StartPlay() override;
    void Throw();
    void Hit(int targetScore, float distance);
    void Fail();
    void ArrowCompleted();
    void AddScore(int score_value) override;

    // The bar's fill, 0 (time is up) to 1.
    float timeLeft() const;
    bool gameOverStarted() const { return gameOverStarted_; }

  protected:
    void OnEnable() override;
    void OnStart() override;
    void OnFrame() override;

  private:
    // Time is up: the stone in hand is the last, and the clock goes quiet.
    void TimeUp();
    bool BarEmpty() const { return timeLeft() <= 0.0f; }
    void SetTimeLeft(float fill);
    pw::Routine GameOver();

    bool gameOverStarted_ = false;
};
