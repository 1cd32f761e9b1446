// The callback queue and the stand-ins' delayed answers: whatever thread a
// service answers on, the game hears it on the main thread at the frame's
// fixed point, and never for an object that is gone.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/world.hpp"
#include "platform/sdk/delayed_answers.hpp"
#include "platform/sdk/sdk_callbacks.hpp"
#include "platform/sdk/second_ad_service.hpp"
#include "support/log_capture.hpp"

namespace {

constexpr double kFrame = 0.02;

TEST(SdkCallbacks, AnswersFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
    pwtest::LogCapture log;
    pw::World world;
    pw::SdkCallbacks& callbacks = world.Service<pw::SdkCallbacks>();
    auto alive = std::make_shared<int>(0);
    auto gone = std::make_shared<int>(0);
    std::vector<std::thread::id> ranOn;
    std::vector<int> order;
    std::atomic<bool> posted{false};

    std::thread service([&] {
        for (int i = 0; i < 100; ++i) {
            callbacks.Post(alive, [&, i] {
                ranOn.push_back(std::this_thread::get_id());
                order.push_back(i);
            });
        }
        callbacks.Post(gone, [&] { ranOn.push_back({}); });
        posted = true;
    });
    service.join();
    ASSERT_TRUE(posted);
    gone.reset();
    // Nothing runs on the service's thread or before the frame.
    EXPECT_TRUE(ranOn.empty());
    EXPECT_EQ(callbacks.pending(), 101u);

    world.Frame(kFrame);
    ASSERT_EQ(ranOn.size(), 100u) << "the callback of the removed target must be dropped";
    for (const auto id : ranOn)
        EXPECT_EQ(id, std::this_thread::get_id());
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    EXPECT_EQ(callbacks.pending(), 0u);
    EXPECT_TRUE(log.contains("dropped"));
}

// A callback that posts another one is heard in the next frame, not in the
// same drain (a service cannot keep a frame busy).
TEST(SdkCallbacks, ACallbackPostedWhileDrainingWaitsForTheNextFrame) {
    pw::World world;
    pw::SdkCallbacks& callbacks = world.Service<pw::SdkCallbacks>();
    auto alive = std::make_shared<int>(0);
    int second = 0;
    callbacks.Post(alive, [&] { callbacks.Post(alive, [&] { ++second; }); });
    world.Frame(kFrame);
    EXPECT_EQ(second, 0);
    world.Frame(kFrame);
    EXPECT_EQ(second, 1);
}

// Latency is counted in unscaled time, so a paused game still hears its
// answers; a frame never waits for one.
TEST(DelayedAnswers, AnswerArrivesAfterItsLatencyInUnscaledTimeEvenWhilePaused) {
    pw::World world;
    world.SetTimeScale(0.0f);
    pw::DelayedAnswers& answers = world.Service<pw::DelayedAnswers>();
    auto alive = std::make_shared<int>(0);
    int heardAtFrame = -1;
    answers.After(0.5, alive, [&] { heardAtFrame = static_cast<int>(world.time().frameCount); });
    for (int i = 0; i < 40 && heardAtFrame < 0; ++i)
        world.Frame(kFrame);
    // Due at 0.5 s: released at the frame starting then (frame 26), heard one later.
    EXPECT_GE(heardAtFrame, 26);
    EXPECT_LE(heardAtFrame, 27);
}

TEST(SecondAdService, AResultForATargetThatIsGoneIsNeverHeard) {
    pwtest::LogCapture log;
    pw::World world;
    pw::SecondAdService& second = world.Service<pw::SecondAdService>();
    second.SetReady(true);
    auto target = std::make_shared<int>(0);
    int heard = 0;
    second.Show([&](pw::SecondAdService::Outcome) { ++heard; }, target);
    EXPECT_TRUE(second.showing());
    EXPECT_FALSE(second.IsReady()) << "a second showing must wait for the first";
    target.reset();
    for (int i = 0; i < 400; ++i)
        world.Frame(kFrame);
    EXPECT_EQ(heard, 0);
    EXPECT_FALSE(second.showing());
}

}  // namespace
