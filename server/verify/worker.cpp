/*
 * Run calls RunOne in a loop, and RunOne passes Judge to the store as the callback for the job it
 * holds. Judge turns the check's result into a verdict and logs it before the store gets it back
 * to write.
 */
#include "server/verify/worker.hpp"

#include <thread>

namespace pw::server {

Worker::Worker(Store& store, RunChecker check, std::ostream& log)
    : store_(store), check_(std::move(check)), log_(log) {}

// The board is compared before the score, so a run wrong in both is refused for its board. With
// 500 claimed and 480 replayed, the verdict is refused with score 0 and both numbers in the
// reason.
VerifyVerdict Worker::Judge(const VerifyJob& job) {
    const CheckResult result = check_(job.replay, job.leaderboard, job.score);
    VerifyVerdict verdict{result.accepted, result.reason, result.score};
    // The check's own word is not enough: the run must have made the very
    // score claimed, on the very board it was sent to.
    if (verdict.accepted && result.leaderboard != job.leaderboard)
        verdict = {false,
                   "the replay is a run of " + result.leaderboard + ", not of " + job.leaderboard,
                   0};
    else if (verdict.accepted && result.score != job.score)
        verdict = {false,
                   "the replay makes " + std::to_string(result.score) + ", not the " +
                       std::to_string(job.score) + " claimed",
                   0};
    if (!verdict.accepted && verdict.reason.empty()) verdict.reason = "the replay was refused";
    log_ << "pellwick-verifier: submission " << job.submission << " (" << job.leaderboard << ", "
         << job.score << ") " << (verdict.accepted ? "accepted" : "refused: ")
         << (verdict.accepted ? "" : verdict.reason) << "\n";
    log_.flush();
    return verdict;
}

bool Worker::RunOne() {
    return store_.VerifyNext([this](const VerifyJob& job) { return Judge(job); });
}

void Worker::Run(const std::atomic<bool>& stop, std::chrono::milliseconds idle,
                 std::chrono::milliseconds retry) {
    // Sleeps in short steps, so a stop is noticed soon.
    const auto wait = [&](std::chrono::milliseconds total) {
        const auto step = std::chrono::milliseconds(50);
        // Whole steps only: a total of 120 ms sleeps three times, 150 ms in all.
        for (auto waited = std::chrono::milliseconds(0); waited < total && !stop; waited += step)
            std::this_thread::sleep_for(step);
    };
    while (!stop) {
        try {
            // There is no wait after a job, so a backlog is worked off without pauses. Only
            // StoreError is retried; another exception leaves Run.
            if (!RunOne()) wait(idle);
        } catch (const StoreError& e) {
            log_ << "pellwick-verifier: " << e.what() << "; trying again\n";
            log_.flush();
            wait(retry);
        }
    }
}

}  // namespace pw::server
