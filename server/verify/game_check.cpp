#include "server/verify/game_check.hpp"

#include "app/verify/run_check.hpp"

namespace pw::server {

RunChecker GameRunCheck() {
    // CheckRun builds a world of its own for each run and may be called
    // again and again, one run at a time: a verifier checks one job at a time.
    return [](std::string_view replay, std::string_view leaderboard, std::int64_t claimed) {
        const app::RunCheck result = app::CheckRun(replay, leaderboard, claimed);
        return CheckResult{result.accepted, result.reason, result.leaderboard, result.score};
    };
}

}  // namespace pw::server
