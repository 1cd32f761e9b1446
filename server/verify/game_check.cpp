#include "server/verify/game_check.hpp"

#if __has_include("app/verify/run_check.hpp")
#include "app/verify/run_check.hpp"
#define PW_SERVER_HAS_RUN_CHECK 1
#endif

namespace pw::server {

RunChecker GameRunCheck() {
#ifdef PW_SERVER_HAS_RUN_CHECK
    return [](std::string_view replay, std::string_view leaderboard, std::int64_t claimed) {
        const app::RunCheck result = app::CheckRun(replay, leaderboard, claimed);
        return CheckResult{result.accepted, result.reason, result.leaderboard, result.score};
    };
#else
    // A game without the replay check: nothing can be proven, so nothing
    // is accepted.
    return [](std::string_view, std::string_view, std::int64_t) {
        return CheckResult{false, "this verifier cannot replay runs yet", "", 0};
    };
#endif
}

}  // namespace pw::server
