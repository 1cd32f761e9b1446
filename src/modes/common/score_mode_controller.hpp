#pragma once
// What the two modes that count points (Arcade, Time Attack) share on top
// of the bonus machinery: the score with its text and the best score kept in
// the save file, the run of hits with its combo pop-up, and the spawn area
// the slingshot is placed in before each throw.

#include "modes/common/bonus_mode_controller.hpp"

class ScoreModeController : public BonusModeController {
  public:
    static inline const pw::Vector3 kComboPopUpOffset{0.0f, -2.0f, 0.0f};

    pw::Ref<pw::Text> scoreTxt;
    pw::Ref<pw::Text> bestScoreTxt;
    pw::Ref<pw::Text> pop_t_comboScore;
    pw::Ref<pw::SceneObject> spawnCollider;  // carries a box collider
    int score = 0;
    int comboScore = 0;
    int comboHits = 0;
    int lastRecord = 0;

    // Adds points and keeps a new best score in the save file at once
    // (unless the mode stores it otherwise, see SavesBestAtOnce).
    virtual void AddScore(int score_value);
    // A random point of the spawn area, in its plane (z of its centre).
    pw::Vector3 GetRandomPosInCollider();

  protected:
    using BonusModeController::BonusModeController;

    // Whether a new best score is saved as it is made; a mode that stores it
    // with a result of its own (an Arcade win) says no for that score.
    virtual bool SavesBestAtOnce() const { return true; }

    // The combo sum's pop-up below the tip, flying to the score text.
    void ShowComboPopUp(pw::Vector3 tipPosition);
    void HideSharedPopUps();
    void ShowScore();
    // The best score as the level or game starts, shown.
    void TakeLastRecord();
};
