// The verification queue: verifiers share it without taking a job twice,
// verdicts and board entries are written together, and two accepted runs
// racing for one board keep the higher.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "server/auth/token.hpp"
#include "server/store/store.hpp"
#include "server/support/fake_check.hpp"
#include "server/support/test_database.hpp"
#include "server/verify/isolated_check.hpp"
#include "server/verify/worker.hpp"

namespace {

using pw::server::Store;
using pw::server::Worker;

const std::string kBoard = "pellwick_arcade_level_4";

// A migrated store with one player and an empty queue. The tests drive workers by hand and read
// the verdicts back through store_.
class WorkerTest : public pwtest::DatabaseTest {
  protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        store_ = std::make_unique<Store>(address(), 4);
        store_->Migrate();
        player_ = store_->CreatePlayer("Ann", pw::server::NewToken().hash);
    }
    // Claim and replay agree here, so FakeCheck accepts the run. The score also serves as the
    // job's mark: a check is handed the claimed score but no submission id, and the tests below
    // pick their victims by it.
    std::int64_t Queue(std::int64_t score) {
        return store_->QueueSubmission(player_, kBoard, score, pwtest::FakeReplay(kBoard, score));
    }

    std::unique_ptr<Store> store_;
    std::int64_t player_ = 0;
    std::ostringstream log_;
};

// Two verifiers at once: the second takes the next job while the first
// still holds its own (a queue that locked the whole table would stall the
// second until the first let go, and this test would time out instead).
TEST_F(WorkerTest, TwoVerifiersTakeDifferentJobsAtOnce) {
    if (IsSkipped()) return;
    const auto low = Queue(100);
    const auto high = Queue(200);
    std::mutex mutex;
    std::condition_variable changed;
    int inside = 0;
    bool bothInside = false;
    std::vector<std::int64_t> taken;
    // A meeting point: whoever enters first waits inside its check, still holding its job, until
    // the other arrives. wait_for lets go of the mutex while it waits, or the second could never
    // get in. The count is not lowered again, so the first still reads 2 when it wakes, even if
    // the second has already left.
    const pw::server::RunChecker meet = [&](std::string_view replay, std::string_view board,
                                            std::int64_t claimed) {
        std::unique_lock lock(mutex);
        taken.push_back(claimed);
        ++inside;
        changed.notify_all();
        bothInside = changed.wait_for(lock, std::chrono::seconds(20), [&] { return inside == 2; });
        return pwtest::FakeCheck(replay, board, claimed);
    };
    // The second worker gets a store of its own, so the two share nothing but the database and the
    // queue must keep them apart there.
    Store second(address(), 1);
    Worker a(*store_, meet, log_);
    Worker b(second, meet, log_);
    bool ranA = false;
    bool ranB = false;
    std::thread first([&] { ranA = a.RunOne(); });
    std::thread other([&] { ranB = b.RunOne(); });
    // Both threads are joined before their results are read, so the reads below need no lock.
    first.join();
    other.join();
    EXPECT_TRUE(ranA && ranB);
    EXPECT_TRUE(bothInside);
    // Either thread may get either job, so the claims are sorted before they are compared.
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<std::int64_t>{100, 200}));
    EXPECT_EQ(store_->FindSubmission(low)->state, "accepted");
    EXPECT_EQ(store_->FindSubmission(high)->state, "accepted");
    // The board keeps the higher, whichever verdict was written last.
    const auto rank = store_->RankOf(player_, kBoard);
    ASSERT_TRUE(rank);
    EXPECT_EQ(rank->score, 200);
    // The entry must name the run that made the score, not just carry the higher number.
    EXPECT_EQ(rank->submission, high);
}

// Both runs are accepted, yet the board must keep 300 and the submission that made it. An entry
// overwritten by each accepted run would end at 250.
TEST_F(WorkerTest, ALowerRunAfterAHigherOneLeavesTheBoard) {
    if (IsSkipped()) return;
    const auto high = Queue(300);
    Queue(250);
    Worker worker(*store_, pwtest::FakeCheck, log_);
    // RunOne returns false once no job is left, which ends the loop.
    while (worker.RunOne()) {
    }
    const auto rank = store_->RankOf(player_, kBoard);
    EXPECT_EQ(rank->score, 300);
    EXPECT_EQ(rank->submission, high);
    EXPECT_NE(log_.str().find("accepted"), std::string::npos);
}

TEST_F(WorkerTest, ACheckThatThrowsRefusesTheRunInsteadOfBlockingTheQueue) {
    if (IsSkipped()) return;
    const auto broken = Queue(10);
    const auto fine = Queue(20);
    Worker worker(
        *store_,
        [&](std::string_view replay, std::string_view board, std::int64_t claimed) {
            // Only the job claiming 10 throws; the one claiming 20 shows that the same worker goes
            // on afterwards.
            if (claimed == 10) throw std::runtime_error("replay crashed the check");
            return pwtest::FakeCheck(replay, board, claimed);
        },
        log_);
    // True means that a job was taken and dealt with, not that the run was accepted: the throwing
    // job counts too.
    EXPECT_TRUE(worker.RunOne());
    EXPECT_TRUE(worker.RunOne());
    const auto refused = store_->FindSubmission(broken);
    EXPECT_EQ(refused->state, "refused");
    // The exception's own words must not reach the stored reason, which the submissions route
    // hands to the player.
    EXPECT_EQ(refused->reason.find("crashed"), std::string::npos) << refused->reason;
    EXPECT_EQ(store_->FindSubmission(fine)->state, "accepted");
}

// Three jobs through one worker: 11 aborts, 12 never returns, 13 is an ordinary run. The abort
// would end the whole test program if the check ran in this process, and the hang would block it
// for good.
TEST_F(WorkerTest, AnIsolatedCheckRefusesARunThatCrashesOrHangsAndGoesOn) {
    if (IsSkipped()) return;
    const auto crashing = Queue(11);
    const auto hanging = Queue(12);
    const auto fine = Queue(13);
    Worker worker(*store_,
                  pw::server::IsolatedCheck(
                      [](std::string_view replay, std::string_view board, std::int64_t claimed) {
                          if (claimed == 11) std::abort();
                          if (claimed == 12)
                              while (true)
                                  std::this_thread::sleep_for(std::chrono::seconds(1));
                          return pwtest::FakeCheck(replay, board, claimed);
                      },
                      std::chrono::seconds(1)),
                  log_);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(worker.RunOne()) << i;
    EXPECT_EQ(store_->FindSubmission(crashing)->state, "refused");
    // The two refusals carry different reasons, so a crash and a run over the time limit can be
    // told apart.
    EXPECT_NE(store_->FindSubmission(crashing)->reason.find("could not be checked"),
              std::string::npos);
    EXPECT_EQ(store_->FindSubmission(hanging)->state, "refused");
    EXPECT_NE(store_->FindSubmission(hanging)->reason.find("too long"), std::string::npos);
    // What the child found comes back whole: board, score and all.
    EXPECT_EQ(store_->FindSubmission(fine)->state, "accepted");
    // The score on the board comes from the check's result, so a 13 here shows that the result
    // survived the way back from the child.
    EXPECT_EQ(store_->RankOf(player_, kBoard)->score, 13);
}

// Run is called on the test's own thread, so a loop that ignored the flag would hang the test
// here.
TEST_F(WorkerTest, RunStopsWhenAsked) {
    if (IsSkipped()) return;
    Queue(40);
    std::atomic<bool> stop = false;
    Worker worker(
        *store_,
        [&](std::string_view replay, std::string_view board, std::int64_t claimed) {
            // Set from inside the check, the flag is already up while this job is unfinished. The
            // 40 on the board below shows that the job in hand is still completed and written
            // before Run returns.
            stop = true;  // the loop ends after this job
            return pwtest::FakeCheck(replay, board, claimed);
        },
        log_);
    worker.Run(stop, std::chrono::milliseconds(10), std::chrono::milliseconds(10));
    EXPECT_EQ(store_->RankOf(player_, kBoard)->score, 40);
}

}  // namespace
