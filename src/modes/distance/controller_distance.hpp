#pragma once
// `ControllerDistance`: the mode controller of the Distance scene. Every hit
// moves the slingshot further from a moving target, by 0.3 m per ring
// point; every miss costs one of a few lives; when the lives are gone the
// game ends and the best distance is kept.

#include <optional>
#include <string>
#include <vector>

#include "modes/common/bonus_mode_controller.hpp"
#include "platform/core/routine.hpp"

class ControllerDistance : public BonusModeController {
  public:
    static constexpr float kMetresPerRingPoint = 0.3f;
    static constexpr int kBullsEyeScore = 9;
    static constexpr float kGameOverSeconds = 2.0f;
    // The slingshot's height range at each new place, world units.
    static constexpr float kSpawnMinY = 3.0f;
    static constexpr float kSpawnMaxY = 7.0f;
    // The target's motion and the range of its speed, drawn every throw.
    static constexpr int kTargetMode = 2;
    static constexpr float kTargetMinSpeed = 0.2f;
    static constexpr float kTargetMaxSpeed = 0.5f;

    int startDistance = 10;
    std::vector<pw::Ref<pw::SceneObject>> Hearts;
    pw::Ref<pw::Text> distanceTxt;
    pw::Ref<pw::Text> bestDistanceTxt;
    pw::Ref<pw::SceneObject> pop_delta_hearts;  // its text is a child text widget
    int lifes = 0;
    int startLifesCount = 7;
    int unitsPerMeter = 3;
    float distance = 0.0f;
    float lastRecord = 0.0f;
    pw::Ref<pw::Text> BestDistanceText;
    pw::Ref<pw::Text> ShotsText;
    pw::Ref<pw::SceneObject> This_Bow;

    ControllerDistance();

    void ResetData();
    void StartPlay() override;
    void Hit(int targetScore, float distance);
    void Fail();
    void ArrowCompleted(float deltaDistance);
    void PopUpDeltaHeart(int delta);
    void UpdateHearts();
    void UpdateTargetMode();

    // The stand's height for a distance, or none where it keeps its height.
    static std::optional<float> StandHeightFor(float distance);
    // "12.3 M".
    static std::string FormatDistance(float metres);

    bool gameOverStarted() const { return gameOverStarted_; }

  protected:
    void OnEnable() override;
    void OnStart() override;

  private:
    pw::Vector3 SlingPlace() const;
    pw::Routine GameOver();

    bool gameOverStarted_ = false;
    bool reportedNoHearts_ = false;
    bool reportedNoTarget_ = false;
};
