/*
 * Keeps an endless practice loop going. ShowPanelStart starts the match and loads the first stone;
 * the arrow events then update the counters, and Outcome logs the flight and schedules NextStone,
 * which loads another.
 */
#include "scenes/dev/range_mode.hpp"

#include <cstdio>

#include "match/game_controller.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/ui/text.hpp"
#include "slingshot/adaptive_camera.hpp"
#include "slingshot/arrow.hpp"
#include "slingshot/shooter.hpp"

namespace scenes {

RangeMode::RangeMode() {
    Expose("ShowPanelStart", &RangeMode::ShowPanelStart);
    // Outcome invokes NextStone by this name, so it has to be exposed here.
    Expose(kNextStone, &RangeMode::NextStone);
}

void RangeMode::OnEnable() {
    // Counted at the throw, so by the time of the hit or miss the number is already that of the
    // flight being logged, starting at 1.
    Listen(Arrow::OnThrow, [this] { ++flights; });
    Listen(Arrow::OnHit, [this](int score, float) {
        ++hits;
        points += score;
        Outcome("hit " + std::to_string(score));
    });
    Listen(Arrow::OnFail, [this] { Outcome("miss"); });
}

void RangeMode::ShowPanelStart() {
    if (GameController* match = GameController::data.get()) match->StartPlay();
    if (Shooter* s = shooter.get()) s->SpawnArrow(spawnPosition, 1.0f);
    if (AdaptiveCamera* camera = AdaptiveCamera::instance.get()) camera->CamFocusArrow();
    ShowStatus();
}

void RangeMode::Outcome(const std::string& what) {
    // Stays at the default vector if the shooter or its stone is gone, and the log line is still
    // written.
    pw::Vector3 at{};
    if (Shooter* s = shooter.get()) {
        if (pw::SceneObject* stone = s->currentArrow.get()) at = stone->transform().position();
    }
    char where[96];
    std::snprintf(where, sizeof where, " at (%.4f, %.4f, %.4f)", at.x, at.y, at.z);
    pw::Log::Outcome("flight " + std::to_string(flights) + ": " + what + where);
    ShowStatus();
    Invoke(kNextStone, kNextStoneSeconds);
}

void RangeMode::NextStone() {
    Shooter* s = shooter.get();
    if (!s) return;
    s->SpawnArrow(spawnPosition, 1.0f);
    AdaptiveCamera* camera = AdaptiveCamera::instance.get();
    if (!camera) return;
    // The new stone gets the view the player is using: first person if that mode is on, otherwise
    // the camera that follows the stone.
    if (GameController::data && GameController::data->fpvMode) {
        camera->GotoFPV();
    } else {
        camera->CamFocusArrow();
    }
}

void RangeMode::ShowStatus() {
    if (pw::Text* text = status.get()) {
        text->text = "Stones " + std::to_string(flights) + "   Hits " + std::to_string(hits) +
                     "   Points " + std::to_string(points);
    }
}

}  // namespace scenes
