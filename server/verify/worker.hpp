#pragma once
// A verifier: takes queued runs from the database one at a time, replays
// each with the check it is given and records the verdict (and the board
// entry of an accepted run). Any number of verifiers, on any machines, can
// share one database: each job is held by one of them while it is checked.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "server/store/store.hpp"

namespace pw::server {

// What replaying a run found.
struct CheckResult {
    bool accepted = false;
    std::string reason;       // why not, when refused
    std::string leaderboard;  // the board the run belongs to
    std::int64_t score = 0;   // the score the run made
};

using RunChecker = std::function<CheckResult(std::string_view replay, std::string_view leaderboard,
                                             std::int64_t claimedScore)>;

class Worker {
  public:
    // Verdicts are logged to `log`, one line each.
    Worker(Store& store, RunChecker check, std::ostream& log);

    // Verifies one pending run; false when there was none.
    bool RunOne();

    // Verifies until `stop` is set, waiting `idle` between looks at an
    // empty queue, and `retry` after the database failed.
    void Run(const std::atomic<bool>& stop, std::chrono::milliseconds idle,
             std::chrono::milliseconds retry);

  private:
    VerifyVerdict Judge(const VerifyJob& job);

    Store& store_;
    RunChecker check_;
    std::ostream& log_;
};

}  // namespace pw::server
