/*
 * Ties the three run modes to their scenes, help preferences and controllers, and reads the end
 * and score of a match from live game objects. MatchOver looks at the shared GameController while
 * MatchScore searches the world it is given, so the two answers belong together only when that
 * world is the one playing.
 */
#include "app/verify/match_result.hpp"

#include <cmath>

#include "match/game_controller.hpp"
#include "match/scene_names.hpp"
#include "modes/arcade/controller_arcade.hpp"
#include "modes/distance/controller_distance.hpp"
#include "modes/time_attack/controller_time_attack.hpp"
#include "persistence/preference_keys.hpp"
#include "platform/core/world.hpp"

namespace app {

std::optional<RunMode> RunModeOfScene(std::string_view scene) {
    if (scene == SceneNames::kArcade) return RunMode::Arcade;
    if (scene == SceneNames::kTimeAttack) return RunMode::TimeAttack;
    if (scene == SceneNames::kDistance) return RunMode::Distance;
    return std::nullopt;
}

const char* SceneOfRunMode(RunMode mode) {
    switch (mode) {
        case RunMode::Arcade:
            return SceneNames::kArcade;
        case RunMode::TimeAttack:
            return SceneNames::kTimeAttack;
        case RunMode::Distance:
            return SceneNames::kDistance;
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return "";
}

const char* SkipHelpKey(RunMode mode) {
    switch (mode) {
        case RunMode::Arcade:
            return PrefKeys::ArcadeSkipHelp;
        case RunMode::TimeAttack:
            return PrefKeys::TimeSkipHelp;
        case RunMode::Distance:
            return PrefKeys::DistanceSkipHelp;
    }
    return "";
}

bool MatchOver() {
    const GameController* match = GameController::data.get();
    // With no controller present the match counts as still running.
    return match != nullptr && match->gameState == GameController::State::Complete;
}

std::optional<std::int64_t> MatchScore(const pw::World& world, RunMode mode) {
    switch (mode) {
        case RunMode::Arcade:
            if (const auto arcade = world.FindComponent<ControllerArcade>()) return arcade->score;
            break;
        case RunMode::TimeAttack:
            if (const auto timed = world.FindComponent<ControllerTimeAttack>()) return timed->score;
            break;
        case RunMode::Distance:
            if (const auto far = world.FindComponent<ControllerDistance>()) {
                // Rounding matters: 0.29 m is held as a float slightly below 0.29, so truncating
                // would give 28 where llround gives 29.
                return std::llround(static_cast<double>(far->distance) * 100.0);
            }
            break;
    }
    return std::nullopt;
}

}  // namespace app
