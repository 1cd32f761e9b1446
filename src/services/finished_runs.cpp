/*
 * Names the boards, converts distances to board units and submits a finished run together with its
 * replay text.
 */
#include "services/finished_runs.hpp"

#include <cmath>

#include "platform/core/run_replay.hpp"
#include "platform/core/world.hpp"
#include "platform/device/log.hpp"
#include "platform/sdk/game_services.hpp"
#include "services/service_ids.hpp"

std::string ArcadeBoard(int level) {
    return ServiceIds::leaderboard_arcade_level_prefix + std::to_string(level);
}

std::int64_t DistanceBoardScore(float metres) {
    // Rejects NaN and infinity before rounding, which has no defined result for them; zero and
    // negative distances also score 0.
    if (!std::isfinite(metres) || metres <= 0.0f) return 0;
    // Rounds to the nearest centimetre rather than cutting off: 12.34 m gives 1234.
    return static_cast<std::int64_t>(std::llround(static_cast<double>(metres) * 100.0));
}

bool SubmitFinishedRun(pw::World& world, const std::string& leaderboard, std::int64_t score) {
    pw::GameServices* services = world.FindService<pw::GameServices>();
    if (!services || !services->HasBoards()) return false;
    const pw::RunReplay* replay = world.FindService<pw::RunReplay>();
    std::string text = replay ? replay->Text() : std::string();
    if (text.empty()) {
        pw::Log::Info("finished run for " + leaderboard + " not submitted: no replay kept");
        return false;
    }
    services->SubmitRun({leaderboard, score, std::move(text)});
    return true;
}
