/*
 * Adds up points, tracks the best score and picks random spots for the slingshot. TakeLastRecord
 * has to run before the first AddScore, because the record signal depends on the best score as it
 * stood at the start.
 */
#include "modes/common/score_mode_controller.hpp"

#include "game_state/game_manager.hpp"
#include "persistence/io.hpp"
#include "platform/device/random.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/ui/text.hpp"

void ScoreModeController::AddScore(int score_value) {
    score += score_value;
    ShowScore();
    IO* io = IO::data.get();
    // A watched run's score is not the player's best.
    if (!io || GameManager::Instance().watching || io->bs_arcade >= score) return;
    if (auto* best = bestScoreTxt.get()) best->text = std::to_string(score);
    io->bs_arcade = score;
    if (SavesBestAtOnce()) io->Save();
    // With an old best of 40, reaching 45 signals the record and 50 does not again; with no
    // earlier best there is no signal.
    if (lastRecord > 0 && !hitRecord) HitNewRecord();
}

pw::Vector3 ScoreModeController::GetRandomPosInCollider() {
    pw::SceneObject* area = spawnCollider.get();
    if (!area) return {};
    pw::BoxCollider* box = area->GetComponent<pw::BoxCollider>().get();
    // Without a box the area's own position serves as the only spot.
    if (!box) return area->transform().position();
    const pw::Bounds bounds = box->bounds();
    const float u = pw::Random::Range(-bounds.size.x / 2, bounds.size.x / 2);
    const float v = pw::Random::Range(-bounds.size.y / 2, bounds.size.y / 2);
    return bounds.center + pw::Vector3{u, v, 0};
}

void ScoreModeController::ShowComboPopUp(pw::Vector3 tipPosition) {
    if (pw::Text* pop = pop_t_comboScore.get()) {
        FlyPopUp(*pop, "+" + std::to_string(comboScore), tipPosition + kComboPopUpOffset, scoreTxt,
                 1.0f, 1.0f);
    }
}

// Hides the base method rather than overriding it, so a call through the base type leaves the
// combo pop-up out.
void ScoreModeController::HideSharedPopUps() {
    BonusModeController::HideSharedPopUps();
    if (pw::Text* pop = pop_t_comboScore.get()) pop->transform().SetLocalScale({0, 0, 0});
}

void ScoreModeController::ShowScore() {
    if (auto* text = scoreTxt.get()) text->text = std::to_string(score);
}

void ScoreModeController::TakeLastRecord() {
    lastRecord = IO::data ? IO::data->bs_arcade : 0;
    if (auto* text = bestScoreTxt.get()) text->text = std::to_string(lastRecord);
}
